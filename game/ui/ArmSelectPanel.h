#pragma once

#include <array>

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

// The weapon pick: game time stops and three skill upgrades are offered (300 gold in place of a
// skill when fewer than three can be raised, as a single choice in the middle); the tapped one is
// applied, or all three after a rewarded advertisement. The first opening offers a fixed set
// with the homing shot in the middle and shows the one-time hint on it. The HUD opens it when
// the squad levels up in a run; level-ups that come while it is open are offered one after
// another.
class ArmSelectPanel final : public BasePanel {
public:
    static constexpr int kChoices = 3;
    static constexpr std::array<int, kChoices> kFirstChoices = {1, 3, 2};

    void Awake() override;
    void OnEnter() override;
    void OnExit() override;

    // The tutorial hint's target.
    engine::Button* GetTheSelect2Btn() const { return m_Btn_select2.Get(); }
    // Time runs again and the pick closes (or offers the next queued level-up).
    void BackToGame();
    // Choice k (0 to 2), as its button does.
    void Select(int k);
    void OnGetAllClick();
    // The take-all advertisement's reward; acts only while this pick waits for it.
    void SelectAll(ERewardType kind);

    engine::Ref<engine::Button> m_Btn_select1;
    engine::Ref<engine::Image> m_Img_select1;
    engine::Ref<engine::Text> m_Txt_select1;
    SkillChoice::Stars m_Img_star1;
    engine::Ref<engine::Button> m_Btn_select2;
    engine::Ref<engine::Image> m_Img_select2;
    engine::Ref<engine::Text> m_Txt_select2;
    SkillChoice::Stars m_Img_star2;
    engine::Ref<engine::Button> m_Btn_select3;
    engine::Ref<engine::Image> m_Img_select3;
    engine::Ref<engine::Text> m_Txt_select3;
    SkillChoice::Stars m_Img_star3;
    engine::Ref<engine::Button> m_Btn_getAll;
    engine::Ref<engine::Image> m_Img_hand;
    int select1 = SkillChoice::kGold;
    int select2 = SkillChoice::kGold;
    int select3 = SkillChoice::kGold;

private:
    // Draws and shows the choices.
    void Offer();
    std::array<int*, kChoices> Choices() { return {&select1, &select2, &select3}; }

    bool waitingAll_ = false;
    // Level-ups waiting behind the one shown.
    int queued_ = 0;
};

}  // namespace game
