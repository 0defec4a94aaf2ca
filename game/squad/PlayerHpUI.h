#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Text;
class Transform;
}  // namespace engine

namespace game {

// A screen label that tracks a world point: the target's position + offset, or the fixed point
// targetv when there is no target.
class PlayerHpUI final : public engine::Component {
public:
    void Awake() override;
    void Update() override;

    void ShowHp(int hp);

    // The label, found among the children when not set.
    engine::Ref<engine::Text> Change;
    engine::Ref<engine::Transform> target;
    glm::vec3 targetv{0.f};
    glm::vec3 offset{0.f};
    engine::Ref<engine::Camera> mainCamera;
};

}  // namespace game
