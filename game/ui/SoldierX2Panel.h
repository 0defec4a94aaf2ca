#pragma once

#include "engine/core/Ref.h"
#include "game/services/RewardTypes.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
}

namespace game {

// An offer, with game time stopped, to double the squad after an advertisement. No flow opens
// it.
class SoldierX2Panel final : public BasePanel {
public:
    void Awake() override;
    void OnEnter() override;
    void OnExit() override;

    void OnWatchClick();
    void OnSoldierX2Reward(ERewardType type);

    engine::Ref<engine::Button> m_Btn_close;
    engine::Ref<engine::Button> m_Btn_watch;
};

}  // namespace game
