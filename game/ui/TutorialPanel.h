#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "game/data/TutorialType.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class GamePanel;
class HollowMask;
class TutorialManager;

// The tutorial screen: darkens everything but a hole round the control the current step points
// at, with a pointing hand, and moves the tutorial on when the player uses the control (the
// control does its own job too). The swipe step instead stops the run in gameGuidance until the
// player drags across the screen, then swings the squad to the left lane. Opened on Middle_0,
// over the main screen.
class TutorialPanel final : public BasePanel, public engine::IDragHandler {
public:
    static constexpr float kDarkness = 0.85f;
    static constexpr float kPlayDarkness = 0.8f;
    static constexpr float kRadius = 24.f;
    static constexpr float kHalfRadius = 3.3f;
    static constexpr float kPlayMaskHeight = 131.f;
    static constexpr float kHalfMaskWidth = 250.f;
    static constexpr float kHandDrop = 45.f;
    static constexpr float kPowerUpHandDrop = 35.f;
    static constexpr float kPlayHandDrop = 70.f;
    static constexpr glm::vec2 kSwipeHandStart{200.f, -70.f};
    static constexpr float kSwipeHandEndX = -200.f;
    static constexpr float kSwipeHandTime = 1.5f;
    // Pixels of sideways drag that finish the swipe step.
    static constexpr float kSwipeDrag = 40.f;
    static constexpr float kSwipeSquadX = -1.5f;
    static constexpr float kSwipeSquadTime = 0.4f;
    // Real seconds after the quest claim before the next step shows.
    static constexpr float kQuestNextDelay = 2.7f;

    void Awake() override;
    void OnEnter() override;
    void OnExit() override;

    void BackToGame();
    void EndTheQuestAndBack();
    // The target was used: the step is done.
    void TurHandle();
    void OnDrag(const engine::PointerEventData& event) override;

    engine::Ref<engine::Image> m_Img_mask;
    engine::Ref<engine::Image> m_Img_playC;
    engine::Ref<engine::Image> m_Img_questC;
    engine::Ref<engine::Image> m_Img_halfC;
    engine::Ref<engine::Image> m_Img_powerUpC;
    engine::Ref<engine::Image> m_Img_selectArmC;
    engine::Ref<engine::Image> m_Img_hand;
    engine::Ref<engine::Button> m_Btn_confirm;
    engine::Ref<HollowMask> hollow;
    glm::vec2 maskOriginSize{0.f};
    engine::Ref<engine::Button> curBtn;
    float dragDeltaX = 0.f;
    bool isCanDrag = false;

private:
    void BindWidgets();
    // The one-time hint on the weapon pick's second choice, the homing shot.
    void SetUpWeaponHint();
    void TraceT();
    void SetUpSwipe();
    void SetUpHudStep(TutorialType type);
    void SetUpPlay();
    // Advance and store, then hide (BackToGame).
    void AdvanceAndBack();
    void PointAt(const engine::Button& button);
    void MaskOver(glm::vec2 worldCentre, glm::vec2 size, float radius);
    void ShowFrameAt(const engine::Ref<engine::Image>& frame, glm::vec2 worldCentre,
                     glm::vec2 size) const;
    void SwingHand();
    void BobHand();
    void EndSwipe();

    TutorialManager* tM = nullptr;
    std::optional<engine::Tween> tween;
    GamePanel* hud_ = nullptr;
};

}  // namespace game
