#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class PointerSwing;

// The screen after the squad is wiped out in infinity mode: the time survived and a needle
// meter (x2 to x5) whose multiplier pays three times the level bonus once, without an
// advertisement; then, or with back, the scene reloads into the lobby.
class InfinityFailPanel final : public BasePanel {
public:
    static constexpr float kRewardLeaveDelay = 2.2f;

    // The multiplier of the needle at `angle` degrees from its rest (negative to the left).
    static int SwingRateAt(float angle);
    // "mm:ss" of whole seconds; hours are dropped.
    static std::string TimeText(int seconds);

    void Awake() override;
    void OnEnter() override;
    void Update() override;

    void OnAdClick();
    void OnBackClick();

    engine::Ref<engine::Image> m_Img_bg;
    engine::Ref<engine::Text> m_Txt_gold2;
    engine::Ref<engine::Image> m_Img_kill;
    engine::Ref<engine::Text> m_Txt_kill;
    engine::Ref<engine::Image> m_Img_gold;
    engine::Ref<engine::Text> m_Txt_gold;
    engine::Ref<engine::Text> m_Txt_time;
    engine::Ref<engine::Button> m_Btn_ad;
    engine::Ref<engine::Text> m_Txt_adCoin;
    engine::Ref<engine::Button> m_Btn_back;

    // The meter's needle (screen data).
    engine::Ref<PointerSwing> pointerSwing;
    int swingRate = 1;
    bool isClick = false;

private:
    // The multiplier under the meter, the bonus it offers and the gold held.
    void ShowOffer();
    void Leave();

    bool leaving_ = false;
};

}  // namespace game
