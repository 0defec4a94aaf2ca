#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

// The main camera's rise at run start and its follow of the squad along the road (Z only,
// never sideways). The run's pose (offset, rot, riseFieldOfView) is scene data: it decides how
// wide the road and how tall a soldier stand on the screen.
class CameraFollow final : public engine::Component {
public:
    static constexpr float kRiseTime = 1.5f;

    void Start() override;
    void LateUpdate() override;

    void GameStart();

    // The squad; the squad controller's object when left unset.
    engine::Ref<engine::Transform> target;
    glm::vec3 offset{0.f, 35.f, -20.f};
    glm::vec3 rot{45.f, 0.f, 0.f};
    float riseFieldOfView = 60.f;
};

}  // namespace game
