#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// A layout helper: marks numPoints points evenly spaced on a circle.
class InitPosByCircle final : public engine::Component {
public:
    static constexpr float kMarkerSize = 0.2f;

    void Start() override;

    // Creates a small sphere marker at every point of the circle.
    void Init();

    glm::vec3 center{0.f};
    float radius = 3.7f;
    int numPoints = 5;
    float circumference = 0.f;
    float angleInterval = 0.f;
};

}  // namespace game
