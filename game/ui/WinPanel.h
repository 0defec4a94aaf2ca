#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/services/RewardTypes.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The screen after a won level: the level bonus, and a swinging meter (x2 to x5) whose
// multiplier an advertisement pays three times over. Its back button reloads the scene into the
// lobby, with an interstitial advertisement when the bonus was not taken and the new level
// number is odd; the reload waits until no full-screen advertisement is on screen.
class WinPanel final : public BasePanel {
public:
    // The pointer's travel: from its place in the screen data to this local x and back.
    static constexpr float kPointerEndX = 345.f;
    static constexpr float kPointerSeconds = 1.2f;
    static constexpr float kBackDelay = 2.5f;
    static constexpr float kBackScaleTime = 0.75f;
    static constexpr float kRewardLeaveDelay = 2.f;
    static constexpr int kGoldPerLevel = 35;

    // The multiplier under the pointer at local x.
    static int SwingRateAt(float x);

    void Awake() override;
    void OnDestroy() override;
    void OnEnter() override;
    void Update() override;

    engine::Button* GetTheTutorialBtn() const { return m_Btn_back.Get(); }

    void OnAdClick();
    // "RewardAdLoaded": the meter swings again when no advertisement could be loaded.
    void ShowAd(bool isShow);
    void WinADReward(ERewardType type);
    void OnBackClick();
    void OnNextClick();

    engine::Ref<engine::Image> m_Img_kill;
    engine::Ref<engine::Text> m_Txt_kill;
    engine::Ref<engine::Image> m_Img_gold;
    engine::Ref<engine::Text> m_Txt_gold;
    engine::Ref<engine::Image> m_Img_bg;
    engine::Ref<engine::Text> m_Txt_gold2;
    engine::Ref<engine::Button> m_Btn_ad;
    engine::Ref<engine::Image> m_Img_ad;
    engine::Ref<engine::Image> m_Img_adgold;
    engine::Ref<engine::Text> m_Txt_adCoin;
    engine::Ref<engine::Button> m_Btn_next;
    engine::Ref<engine::Button> m_Btn_back;

    // The meter's pointer (screen data).
    engine::Ref<engine::Transform> pointerSwing;
    int swingRate = 1;
    bool isClick = false;
    bool isPlayGoldAd = false;
    engine::Tween m_tween;

private:
    // The multiplier under the meter, the bonus it offers and the gold held.
    void ShowOffer();
    void ReturnToLobby();

    // The scene reload has begun: the back button and the delayed return do nothing more.
    bool leaving_ = false;
};

}  // namespace game
