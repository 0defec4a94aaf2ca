/*
 * Offers a doubled squad for watching a video. The watch button only requests the ad; the squad
 * grows later, when RewardCallback reports the SoldierX2 reward, and the same handler then closes
 * the panel. Game time is stopped in OnEnter and set running again in OnExit.
 */
#include "game/ui/SoldierX2Panel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/services/SDKManager.h"
#include "game/squad/PlayerController.h"
#include "game/ui/WidgetBinding.h"

namespace game {

void SoldierX2Panel::Awake() {
    const engine::GameObject& root = gameObject();
    m_Btn_close = BindWidget<engine::Button>(root, "m_Btn_close");
    m_Btn_watch = BindWidget<engine::Button>(root, "m_Btn_watch");
    SDKManager::Instance().RewardCallback.Add(this, &SoldierX2Panel::OnSoldierX2Reward);
    if (engine::Button* const close = m_Btn_close.Get()) {
        close->onClick.AddListener(*this, &SoldierX2Panel::OnExit);
    }
    if (engine::Button* const watch = m_Btn_watch.Get()) {
        watch->onClick.AddListener(*this, &SoldierX2Panel::OnWatchClick);
    }
}

void SoldierX2Panel::OnEnter() {
    BasePanel::OnEnter();
    engine::Time::SetTimeScale(0.f);
}

void SoldierX2Panel::OnExit() {
    BasePanel::OnExit();
    engine::Time::SetTimeScale(1.f);
}

void SoldierX2Panel::OnWatchClick() {
    SDKManager::Instance().ShowAd(EAdType::RewardVideo, ERewardType::SoldierX2);
}

void SoldierX2Panel::OnSoldierX2Reward(ERewardType type) {
    // The callback passes a reward type, so it has to be checked: without this, a different reward
    // would double the squad too.
    if (type != ERewardType::SoldierX2) {
        return;
    }
    if (PlayerController* const squad = PlayerController::Instance()) {
        squad->UpdateSoldiersCountNew("X", 2, false, false);
    }
    // Closes even when there is no squad, which lets game time run again.
    OnExit();
}

}  // namespace game
