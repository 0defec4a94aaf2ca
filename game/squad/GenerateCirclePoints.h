#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// A layout helper: totalPoints random world points inside a circle of radius around the object.
class GenerateCirclePoints final : public engine::Component {
public:
    void Start() override;

    void GeneratePoints();

    int totalPoints = 60;
    float radius = 14.f;
    std::vector<glm::vec3> points;
};

}  // namespace game
