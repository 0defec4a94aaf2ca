/*
 * Runs the end screen of infinity mode, where a swinging needle sets the multiplier of a gold
 * bonus. OnEnter resets the per-opening flags, fills in the results and starts the needle;
 * ShowOffer then turns the needle's angle into swingRate on every update. Taking the bonus stops
 * the needle, pays out and leaves after a delay, while the back button leaves at once. Both routes
 * end in Leave, whose leaving_ flag lets the first one through.
 */
#include "game/ui/InfinityFailPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/TimerExtensions.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/ui/EndPanelSupport.h"
#include "game/ui/PointerSwing.h"
#include "game/ui/WidgetBinding.h"

namespace game {

namespace {

std::string TwoDigits(int value) {
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

}  // namespace

// The bands widen outwards from rest: 5 in the middle, then 4 up to 40.5 degrees, 3 up to 63.5,
// and 2 beyond. Each upper bound on the right belongs to the inner band, but on the left it
// belongs to the outer one, so 18 gives 5 and -18 gives 4.
int InfinityFailPanel::SwingRateAt(float angle) {
    if (angle > -18.f && angle <= 18.f) {
        return 5;
    }
    if (angle > 0.f) {
        return angle <= 40.5f ? 4 : angle <= 63.5f ? 3 : 2;
    }
    return angle > -40.5f ? 4 : angle > -63.5f ? 3 : 2;
}

std::string InfinityFailPanel::TimeText(int seconds) {
    // Removes whole hours from the minute count: 3725 seconds is 62 minutes less 60, shown as
    // "02:05".
    const int minutes = seconds / 60 - (seconds / 3600) * 60;
    return TwoDigits(minutes) + ":" + TwoDigits(seconds % 60);
}

void InfinityFailPanel::Awake() {
    const engine::GameObject& root = gameObject();
    m_Img_bg = BindWidget<engine::Image>(root, "m_Img_bg");
    m_Txt_gold2 = BindWidget<engine::Text>(root, "m_Txt_gold2");
    m_Img_kill = BindWidget<engine::Image>(root, "m_Img_kill");
    m_Txt_kill = BindWidget<engine::Text>(root, "m_Txt_kill");
    m_Img_gold = BindWidget<engine::Image>(root, "m_Img_gold");
    m_Txt_gold = BindWidget<engine::Text>(root, "m_Txt_gold");
    m_Txt_time = BindWidget<engine::Text>(root, "m_Txt_time");
    m_Btn_ad = BindWidget<engine::Button>(root, "m_Btn_ad");
    m_Txt_adCoin = BindWidget<engine::Text>(root, "m_Txt_adCoin");
    m_Btn_back = BindWidget<engine::Button>(root, "m_Btn_back");
    if (engine::Button* const ad = m_Btn_ad.Get()) {
        ad->onClick.AddListener(*this, &InfinityFailPanel::OnAdClick);
    }
    if (engine::Button* const back = m_Btn_back.Get()) {
        back->onClick.AddListener(*this, &InfinityFailPanel::OnBackClick);
    }
    // The needle comes from the screen data instead of a lookup by name, so its absence is
    // reported here; the later uses check for null, and swingRate then keeps its value.
    if (!pointerSwing) {
        LogMissingWidget(root, "pointerSwing", "not set in the screen data");
    }
}

void InfinityFailPanel::OnEnter() {
    GameManager& gm = GameManager::Instance();
    gm.GameState = GameState::gameWin;
    gm.isTrySkin = false;
    BasePanel::OnEnter();
    // Both flags are cleared on each entry, since a panel opened again would otherwise ignore its
    // buttons.
    isClick = false;
    leaving_ = false;
    if (engine::Text* const gold = m_Txt_gold.Get()) {
        gold->SetText(std::to_string(GameData::LevelGold));
    }
    if (engine::Text* const kill = m_Txt_kill.Get()) {
        kill->SetText(std::to_string(GameData::KillEnemy));
    }
    if (engine::Text* const time = m_Txt_time.Get()) {
        time->SetText(TimeText(static_cast<int>(gm.infinityTime)));
    }
    if (PointerSwing* const needle = pointerSwing.Get()) {
        needle->StarWing();
    }
    GameData::SaveGold();
    // From the first frame the screen is drawn, not one frame later.
    ShowOffer();
}

void InfinityFailPanel::Update() {
    ShowOffer();
}

void InfinityFailPanel::ShowOffer() {
    if (const PointerSwing* const needle = pointerSwing.Get()) {
        float angle = needle->GetAngleInterval();
        // A needle left of rest reads as a large angle because GetAngleInterval wraps into 0 to
        // 360. With a rest angle of 0, a reading of 330 becomes -30 and earns 4.
        if (angle > 300.f) {
            angle -= 360.f;
        }
        swingRate = SwingRateAt(angle);
    }
    // The offer's text freezes once the bonus is taken, while the gold total below keeps following
    // the balance.
    if (!isClick) {
        if (engine::Text* const coin = m_Txt_adCoin.Get()) {
            coin->SetText(std::to_string(swingRate * GameData::LevelGold));
        }
    }
    if (engine::Text* const gold = m_Txt_gold2.Get()) {
        gold->SetText(std::to_string(GameData::Gold()));
    }
}

void InfinityFailPanel::OnAdClick() {
    if (isClick) {
        return;
    }
    isClick = true;
    if (PointerSwing* const needle = pointerSwing.Get()) {
        needle->StopWing();
    }
    GameManager::Instance().AddMoneyAnimation(swingRate * GameData::LevelGold * 3, nullptr, true);
    // The timer may outlast the panel, so the callback holds a Ref and tests it before touching
    // the object. If back was pressed meanwhile, the Leave call in it does nothing.
    const engine::Ref<InfinityFailPanel> self(this);
    TimerExtensions::AttachTimer(
        *this, kRewardLeaveDelay,
        [self] {
            if (self) {
                GameData::LevelGold = 0;
                self->Leave();
            }
        },
        true);
}

void InfinityFailPanel::OnBackClick() {
    Leave();
}

void InfinityFailPanel::Leave() {
    // One reload per opening, whether back is pressed during the bonus's delay or not.
    if (leaving_) {
        return;
    }
    leaving_ = true;
    GameManager::Instance().ComeBack(ActiveSceneName());
}

}  // namespace game
