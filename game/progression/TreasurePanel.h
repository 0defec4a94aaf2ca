#pragma once

#include "engine/core/Ref.h"
#include "game/services/RewardTypes.h"
#include "game/ui/BasePanel.h"
#include "game/ui/SkillChoice.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// The in-run treasure chest: game time stops and one random reward shows, a skill upgrade or 300
// gold when every skill is at its maximum. Take it, or watch an advertisement for twice as much
// (not offered for the single-level homing shot).
class TreasurePanel final : public BasePanel {
public:
    void Awake() override;
    void OnEnter() override;
    void OnExit() override;

    // Time runs again and the chest closes.
    void BackToGame();
    // m_Btn_select and m_Btn_get.
    void Take();
    void OnGetX2Click();
    // The doubling advertisement's reward; acts only while this chest waits for it.
    void OnADGetComplete(ERewardType kind);

    engine::Ref<engine::Button> m_Btn_select;
    engine::Ref<engine::Image> m_Img_reward;
    engine::Ref<engine::Text> m_Txt_reward;
    SkillChoice::Stars m_Img_star1;
    engine::Ref<engine::Button> m_Btn_get;
    engine::Ref<engine::Button> m_Btn_getX2;
    int rewardId = SkillChoice::kGold;

private:
    bool waitingX2_ = false;
};

}  // namespace game
