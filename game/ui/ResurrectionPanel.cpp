/*
 * Offers to revive the squad for an advertisement or for gold while the time scale is 0. Both paid
 * routes meet in Revive: buying calls it directly, whereas watching only requests the
 * advertisement and the revival waits for the SDKManager reward callback registered in Awake.
 * Closing the offer leads to the fail panel instead.
 */
#include "game/ui/ResurrectionPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/services/SDKManager.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

void ResurrectionPanel::Awake() {
    const engine::GameObject& root = gameObject();
    m_Btn_close = BindWidget<engine::Button>(root, "m_Btn_close");
    m_Btn_watch = BindWidget<engine::Button>(root, "m_Btn_watch");
    m_Btn_buy = BindWidget<engine::Button>(root, "m_Btn_buy");
    m_Txt_goldNeed = BindWidget<engine::Text>(root, "m_Txt_goldNeed");
    SDKManager::Instance().RewardCallback.Add(this, &ResurrectionPanel::OnResurrectionReward);
    if (engine::Button* const close = m_Btn_close.Get()) {
        close->onClick.AddListener(*this, &ResurrectionPanel::OnCloseClick);
    }
    if (engine::Button* const watch = m_Btn_watch.Get()) {
        watch->onClick.AddListener(*this, &ResurrectionPanel::OnWatchClick);
    }
    if (engine::Button* const buy = m_Btn_buy.Get()) {
        buy->onClick.AddListener(*this, &ResurrectionPanel::OnBuyClick);
    }
}

void ResurrectionPanel::OnEnter() {
    BasePanel::OnEnter();
    engine::Time::SetTimeScale(0.f);
    // The price is kept for the whole opening, so the amount shown is the amount OnBuyClick checks
    // and charges.
    price_ = GameManager::GetTheOfflineCoin(kPriceHours);
    if (engine::Text* const need = m_Txt_goldNeed.Get()) {
        need->SetText(std::to_string(price_));
    }
}

void ResurrectionPanel::OnExit() {
    BasePanel::OnExit();
    engine::Time::SetTimeScale(1.f);
}

void ResurrectionPanel::OnCloseClick() {
    // The pop comes first because PopPanel is not told which panel to remove; after the push, the
    // fail panel would be on top.
    UIPanelManager::PopPanel();
    UIPanelManager::PushPanel(UIPanelType::FailPanel, UIPanelLayer::Middle_1);
}

void ResurrectionPanel::OnWatchClick() {
    SDKManager::Instance().ShowAd(EAdType::RewardVideo, ERewardType::Resurrection);
}

void ResurrectionPanel::OnBuyClick() {
    if (GameData::Gold() < price_) {
        return;
    }
    // The price is widened to 64 bits before it is negated. A balance equal to the price is enough
    // and leaves zero.
    GameData::AddGold(-std::int64_t{price_});
    GameData::SaveGold();
    Revive();
}

void ResurrectionPanel::OnResurrectionReward(ERewardType type) {
    // The callback carries a reward type, so rewards of other kinds must be ignored here.
    if (type == ERewardType::Resurrection) {
        Revive();
    }
}

void ResurrectionPanel::Revive() {
    GameManager::Instance().GameState = GameState::gameRunning;
    if (PlayerController* const squad = PlayerController::Instance()) {
        // Without a squad or a leader the resurrection is skipped, but the running state is still
        // set and OnExit still restores the time scale.
        if (CharacterState* const leader = squad->characterState.Get()) {
            leader->Resurrection(true);
        }
    }
    OnExit();
}

}  // namespace game
