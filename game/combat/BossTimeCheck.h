#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

// A probe that queries the "Enemy" layer around itself every frame; the result is not used.
class BossTimeCheck final : public engine::Component {
public:
    glm::vec3 bulletDetectionRange{0.f};

    void Update() override;

private:
    std::vector<engine::Collider*> found_;  // reused by every query
};

}  // namespace game
