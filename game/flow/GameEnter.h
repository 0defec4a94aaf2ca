#pragma once

#include "engine/core/Component.h"

namespace game {

// The boot scene's component: loads the progress record when it is created and the scene
// "Lobby" when it starts.
class GameEnter final : public engine::Component {
public:
    void Awake() override;
    void Start() override;
};

}  // namespace game
