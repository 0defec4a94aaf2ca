#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Shows `notice` while the player's progress cannot be written (a read-only or full data
// folder) and hides it once a save holds again; the stores keep the changes and retry.
class SaveFailureNotice final : public engine::Component {
public:
    void Update() override;

    engine::Ref<engine::GameObject> notice;
};

}  // namespace game
