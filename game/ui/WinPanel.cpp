/*
 * Runs the screen after a won level, from raising the level number to leaving for the lobby or the
 * next level. Awake binds the widgets and builds the pointer's tween paused; OnEnter resets the
 * flags of one opening, computes the bonus and starts the tween. ShowOffer then turns the
 * pointer's position into swingRate every frame, and WinADReward pays by that rate. Both exits
 * share leaving_, so that only the first one taken in an opening has an effect.
 */
#include "game/ui/WinPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/TweenCreators.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/TimerExtensions.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/progression/QuestType.h"
#include "game/services/SDKManager.h"
#include "game/ui/EndPanelSupport.h"
#include "game/ui/WidgetBinding.h"

namespace game {

namespace {

// Keeps y, with z 0.
void SetLocalX(engine::Component* widget, float x) {
    if (widget) {
        const glm::vec3 position = widget->transform().localPosition();
        widget->transform().SetLocalPosition({x, position.y, 0.f});
    }
}

}  // namespace

// Maps the pointer's local x to a band around the centre, 5 in the middle and 2 at the far ends.
// The edges are not symmetric: 62 gives 5 but -62 gives 4, 170 gives 4 but -170 gives 3, and 274
// gives 3 but -274 gives 2.
int WinPanel::SwingRateAt(float x) {
    if (x > -62.f && x <= 62.f) {
        return 5;
    }
    const float distance = x > 0.f ? x : -x;
    // Right of the centre a band includes its outer edge, left of it the inner one.
    const bool right = x > 0.f;
    if (right ? distance <= 170.f : distance < 170.f) {
        return 4;
    }
    if (right ? distance <= 274.f : distance < 274.f) {
        return 3;
    }
    return 2;
}

void WinPanel::Awake() {
    const engine::GameObject& root = gameObject();
    m_Img_kill = BindWidget<engine::Image>(root, "m_Img_kill");
    m_Txt_kill = BindWidget<engine::Text>(root, "m_Txt_kill");
    m_Img_gold = BindWidget<engine::Image>(root, "m_Img_gold");
    m_Txt_gold = BindWidget<engine::Text>(root, "m_Txt_gold");
    m_Img_bg = BindWidget<engine::Image>(root, "m_Img_bg");
    m_Txt_gold2 = BindWidget<engine::Text>(root, "m_Txt_gold2");
    m_Btn_ad = BindWidget<engine::Button>(root, "m_Btn_ad");
    m_Img_ad = BindWidget<engine::Image>(root, "m_Img_ad");
    m_Img_adgold = BindWidget<engine::Image>(root, "m_Img_adgold");
    m_Txt_adCoin = BindWidget<engine::Text>(root, "m_Txt_adCoin");
    m_Btn_next = BindWidget<engine::Button>(root, "m_Btn_next");
    m_Btn_back = BindWidget<engine::Button>(root, "m_Btn_back");

    Messenger::AddListener(GameDefine::Listener::RewardAdLoaded, this, &WinPanel::ShowAd);
    SDKManager::Instance().RewardCallback.Add(this, &WinPanel::WinADReward);
    if (engine::Button* const ad = m_Btn_ad.Get()) {
        ad->onClick.AddListener(*this, &WinPanel::OnAdClick);
    }
    if (engine::Button* const back = m_Btn_back.Get()) {
        back->onClick.AddListener(*this, &WinPanel::OnBackClick);
    }
    if (engine::Button* const next = m_Btn_next.Get()) {
        next->onClick.AddListener(*this, &WinPanel::OnNextClick);
    }
    // The tween is made once here and left paused; OnEnter, OnAdClick, ShowAd and WinADReward only
    // play or pause it. With endless yoyo loops it runs back and forth without ever completing.
    if (engine::Transform* const pointer = pointerSwing.Get()) {
        m_tween = engine::DoLocalMoveX(*pointer, kPointerEndX, kPointerSeconds)
                      .SetEase(engine::Ease::InOutSine)
                      .SetUpdate(true)
                      .SetLoops(-1, engine::LoopType::kYoyo)
                      .Pause();
    } else {
        LogMissingWidget(root, "pointerSwing", "not set in the screen data");
    }
}

void WinPanel::OnDestroy() {
    Messenger::RemoveListener(GameDefine::Listener::RewardAdLoaded, this, &WinPanel::ShowAd);
}

void WinPanel::OnEnter() {
    GameManager& gm = GameManager::Instance();
    isPlayGoldAd = false;
    leaving_ = false;
    if (engine::Button* const ad = m_Btn_ad.Get()) {
        ad->SetInteractable(true);
    }
    SDKManager::Instance().ShowBannerAd(true);
    gm.isUsedSkinAdCoin = false;

    // The bonus belongs to the level just won, so it is computed before the number is raised:
    // winning level 4 gives 4 * 35 = 140 and leaves Level at 5. The stored preference and the
    // parity test in OnBackClick both use the raised number.
    GameData::LevelGold = GameData::Level * kGoldPerLevel;
    ++GameData::Level;
    Messenger::Broadcast(GameDefine::Listener::Quest, QuestType::PlayAGame, 1);
    Messenger::Broadcast(GameDefine::Listener::Quest, QuestType::PassLevel, 1);
    engine::PlayerPrefs::SetInt("Level", GameData::Level);

    gm.isTrySkin = false;
    isClick = false;
    BasePanel::OnEnter();
    if (engine::Text* const gold = m_Txt_gold.Get()) {
        gold->SetText(std::to_string(GameData::LevelGold));
    }
    // The run's kills, as the fail screen shows them.
    if (engine::Text* const kill = m_Txt_kill.Get()) {
        kill->SetText(std::to_string(GameData::KillEnemy));
    }

    // The button is hidden and shrunk to nothing on every opening, because an earlier one may have
    // left it visible at full size. After kBackDelay it appears and grows to scale 1.
    if (engine::Button* const back = m_Btn_back.Get()) {
        back->gameObject().SetActive(false);
        back->transform().SetLocalScale(glm::vec3(0.f));
        // The timer's callback holds a Ref and tests it, since the button may be destroyed before
        // the delay is over.
        const engine::Ref<engine::Button> backRef(back);
        TimerExtensions::AttachTimer(*this, kBackDelay, [backRef] {
            if (backRef) {
                backRef->gameObject().SetActive(true);
                engine::DoScale(backRef->transform(), 1.f, kBackScaleTime);
            }
        });
    }
    SetShown(m_Btn_next, false);

    SetShown(m_Img_ad, true);
    SetLocalX(m_Img_adgold.Get(), -12.f);
    SetLocalX(m_Txt_adCoin.Get(), 117.75f);
    m_tween.Play();
    // From the first frame the screen is drawn, not one frame later.
    ShowOffer();
}

void WinPanel::Update() {
    ShowOffer();
}

void WinPanel::ShowOffer() {
    // The rate follows the pointer's actual position, so pausing the tween also freezes the
    // multiplier. Without a pointer swingRate keeps its last value, 1 at first.
    if (const engine::Transform* const pointer = pointerSwing.Get()) {
        swingRate = SwingRateAt(pointer->localPosition().x);
    }
    if (!isClick) {
        if (engine::Text* const coin = m_Txt_adCoin.Get()) {
            coin->SetText(std::to_string(swingRate * GameData::LevelGold));
        }
    }
    if (engine::Text* const gold = m_Txt_gold2.Get()) {
        gold->SetText(std::to_string(GameData::Gold()));
    }
}

void WinPanel::OnAdClick() {
    // Stopping the pointer before the advertisement starts fixes the rate that WinADReward will
    // pay. If no advertisement could be loaded, ShowAd sets it swinging again.
    m_tween.Pause();
    SDKManager::Instance().ShowAd(EAdType::RewardVideo, ERewardType::WinGoldReward);
}

void WinPanel::ShowAd(bool isShow) {
    if (!isShow) {
        m_tween.Play();
    }
}

void WinPanel::WinADReward(ERewardType type) {
    // Paid once per opening: a second reward of the same kind finds the bonus taken.
    if (type != ERewardType::WinGoldReward || isPlayGoldAd) {
        return;
    }
    if (engine::Button* const ad = m_Btn_ad.Get()) {
        ad->SetInteractable(false);
    }
    // Besides blocking a second payment, this flag makes OnBackClick skip the interstitial.
    // OnEnter clears it for the next opening.
    isPlayGoldAd = true;
    m_tween.Pause();
    // With a level bonus of 140 and the pointer in the x4 band this pays 4 * 140 * 3 = 1680.
    GameManager::Instance().AddMoneyAnimation(swingRate * GameData::LevelGold * 3, nullptr, true);
    const engine::Ref<WinPanel> self(this);
    TimerExtensions::AttachTimer(
        *this, kRewardLeaveDelay,
        [self] {
            if (!self) {
                return;
            }
            // Cleared only after the payment above has used it, and before the click, so that code
            // run by the return finds a bonus of 0.
            GameData::LevelGold = 0;
            if (engine::Button* const back = self->m_Btn_back.Get()) {
                // Goes through the button's own event and so reaches OnBackClick. If the player
                // has already pressed back, leaving_ turns this into a no-op.
                back->onClick.Invoke();
            }
        },
        true);
}

void WinPanel::OnBackClick() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    // Level was already raised in OnEnter: after winning level 4 it is 5 and the advertisement is
    // requested, after winning level 5 it is 6 and none is.
    if (!isPlayGoldAd && GameData::Level % 2 == 1) {
        SDKManager::Instance().ShowInterstitialAd();
    }
    // The callback may run after the panel is gone, so it holds a Ref and does nothing once that
    // is empty.
    const engine::Ref<WinPanel> self(this);
    SDKManager::AfterFullScreenAds([self] {
        if (self) {
            self->ReturnToLobby();
        }
    });
}

void WinPanel::ReturnToLobby() {
    engine::Time::SetTimeScale(1.f);
    GameManager::Instance().ComeBack(ActiveSceneName());
    OnExit();
}

// Unlike the back button, this leaves at once, with no interstitial and no wait for full-screen
// advertisements.
void WinPanel::OnNextClick() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    engine::Time::SetTimeScale(1.f);
    GameManager::Instance().NextLevel(ActiveSceneName());
    OnExit();
}

}  // namespace game
