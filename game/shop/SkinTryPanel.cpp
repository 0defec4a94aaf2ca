/*
 * Offers a skin for one trial in return for a rewarded video. OnEnter picks the skin from the
 * level table and shows its preview, OnGetClick starts the video, and OnAdTryEvent applies the
 * trial when the reward arrives. The waiting_ flag links those last two steps, so a reward that
 * this panel did not ask for changes nothing. Both the reward and the close button end in
 * BackToGame.
 */
#include "game/shop/SkinTryPanel.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/TimerExtensions.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/flow/RunStart.h"
#include "game/services/SDKManager.h"
#include "game/shop/SkinFragGrant.h"
#include "game/shop/SkinPreviews.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

int SkinTryPanel::OfferedSkinId(int skinExperience) {
    // Id 1 is the free skin and is never offered; 8 is the last id. A table value of 0 gives 2,
    // and 12 gives 8.
    return std::clamp(skinExperience, 2, 8);
}

void SkinTryPanel::Awake() {
    const engine::GameObject& root = gameObject();
    m_Txt_name = BindWidget<engine::Text>(root, "m_Txt_name");
    m_Btn_get = BindWidget<engine::Button>(root, "m_Btn_get");
    m_Btn_Close = BindWidget<engine::Button>(root, "m_Btn_Close");
    m_Txt_damage = BindWidget<engine::Text>(root, "m_Txt_damage");
    SDKManager::Instance().RewardCallback.Add(this, &SkinTryPanel::OnAdTryEvent);
    if (engine::Button* const get = m_Btn_get.Get()) {
        get->onClick.AddListener(*this, &SkinTryPanel::OnGetClick);
    }
    if (engine::Button* const close = m_Btn_Close.Get()) {
        close->onClick.AddListener(*this, &SkinTryPanel::BackToGame);
    }
    SetShown(m_Btn_Close, false);
}

void SkinTryPanel::OnEnter() {
    BasePanel::OnEnter();
    waiting_ = false;
    SkinPreviews::HideAll(skins);
    // A timer left from an earlier opening could reveal the close button too soon in this one.
    engine::Runtime::Current().timers().Cancel(closeTimer_);
    closeTimer_ = 0;
    // The close button is held back only while a video is ready. With none loaded it shows at
    // once, since the player would otherwise have no way out.
    if (SDKManager::Instance().rewardAdLoaded) {
        SetShown(m_Btn_Close, false);
        closeTimer_ = TimerExtensions::AttachTimer(
            *this, kCloseDelaySeconds, [this] { SetShown(m_Btn_Close, true); }, true);
    } else {
        SetShown(m_Btn_Close, true);
    }
    const ExcelData::TrackLevel* const level =
        GameTable::tables().lv_tableObj.GetTrackLevel(GameData::Level);
    if (!level) {
        spdlog::error("SkinTryPanel: no level row {}; skin 2 is offered", GameData::Level);
    }
    skinId = OfferedSkinId(level ? level->SkinExperience() : 2);
    std::tie(CurSelectType, CurSelectIndex) = GameData::GetTypeById(skinId);
    shown_ = SkinPreviews::ShowOnly(skins, skinId - 1);
    const ExcelData::Skin* const row = GameTable::tables().skin_tableObj.GetSkin(skinId);
    if (engine::Text* const name = m_Txt_name.Get()) {
        name->SetText(row ? row->Name() : std::string());
    }
    if (engine::Text* const damage = m_Txt_damage.Get()) {
        damage->SetText(row ? "+" + std::to_string(row->Attack()) : std::string());
    }
}

void SkinTryPanel::OnExit() {
    // A reward that arrives after the panel has closed is then ignored.
    waiting_ = false;
    BasePanel::OnExit();
}

void SkinTryPanel::Update() {
    // A developer aid: F12 held shows the close button at once.
    if (engine::Runtime::Current().input().GetKey(engine::Key::kF12)) {
        SetShown(m_Btn_Close, true);
    }
    SkinPreviews::TurnWithFinger(shown_.Get(), rotationSpeed);
}

void SkinTryPanel::OnGetClick() {
    // Set before ShowAd, so that a reward reported during that call is still accepted.
    waiting_ = true;
    SDKManager::Instance().ShowAd(EAdType::RewardVideo, ERewardType::TrySkin);
}

void SkinTryPanel::OnAdTryEvent(ERewardType eRewardType) {
    // The callback also delivers rewards of other kinds, so the type is checked along with the
    // pending request and the panel's visibility.
    if (eRewardType != ERewardType::TrySkin || !waiting_ || !gameObject().activeInHierarchy()) {
        return;
    }
    waiting_ = false;
    GameData::CurSelectType = CurSelectType;
    GameData::CurSelectIndex = CurSelectIndex;
    GrantSkinFrag(CurSelectType, CurSelectIndex, kTrialFragments);
    GameManager& gm = GameManager::Instance();
    if (const ExcelData::Skin* const row = GameTable::tables().skin_tableObj.GetSkin(skinId)) {
        gm.skinDmg = row->Attack();
    }
    // This must precede the broadcast: ShopSelectGrid::Select reads it to avoid storing the trial
    // skin as the player's choice.
    gm.isTrySkin = true;
    // The skin is sent as owned because SkinManager::ChangeSkinAnim ignores any that is not.
    Messenger::Broadcast(GameDefine::Listener::SkinSelect, CurSelectType, CurSelectIndex, true);
    BackToGame();
}

void SkinTryPanel::BackToGame() {
    RaiseRunCamera();
    UIPanelManager::ClosePanel(*this);
    UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
}

}  // namespace game
