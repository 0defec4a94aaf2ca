#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

// Turns its object every frame to look at the target, at its own height.
class UserAnimatorMove final : public engine::Component {
public:
    void Update() override;

    engine::Ref<engine::Transform> target;
};

}  // namespace game
