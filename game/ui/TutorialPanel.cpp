/*
 * Guides the player through the tutorial one step at a time. OnEnter clears what the last step
 * left, then picks one setup: the weapon hint, the swipe, a HUD button or the play button. A setup
 * places mask and hand for its target, and TurHandle, TraceT or OnDrag ends the step.
 * TutorialManager holds the current step; BackToGame reads it, so it matters whether the step is
 * advanced before or after that call. curBtn keeps the step's button and tween the hand's
 * animation, and both must be released when the step ends.
 */
#include "game/ui/TutorialPanel.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/Input.h"
#include "engine/tween/TweenCreators.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/TimerExtensions.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/progression/TutorialManager.h"
#include "game/squad/PlayerController.h"
#include "game/ui/ArmSelectPanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/HollowMask.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

namespace {

// Middle of the rect in world space, taken from two opposite corners so that the pivot does not
// matter: (100, 40) and (300, 120) give (200, 80). Without a RectTransform the position itself is
// used.
glm::vec2 CentreOf(const engine::Transform& transform) {
    const auto* const rect = transform.gameObject().GetComponent<engine::RectTransform>();
    if (!rect) {
        return glm::vec2(transform.position());
    }
    const auto corners = rect->GetWorldCorners();
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

glm::vec2 SizeOf(const engine::Transform& transform) {
    const auto* const rect = transform.gameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->size() : glm::vec2(0.f);
}

void SetShown(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* const i = image.Get()) {
        i->gameObject().SetActive(shown);
    }
}

bool IsBoostStep(TutorialType type) {
    return type == TutorialType::Magnet || type == TutorialType::PowerX2 ||
           type == TutorialType::Treasure;
}

}  // namespace

void TutorialPanel::Awake() {
    BindWidgets();
    if (const engine::Image* const mask = m_Img_mask.Get()) {
        maskOriginSize = mask->rectTransform().size();
        hollow = mask->gameObject().GetComponent<HollowMask>();
    }
    if (!hollow) {
        spdlog::error("TutorialPanel: m_Img_mask carries no HollowMask; nothing is darkened");
    }
}

void TutorialPanel::BindWidgets() {
    const engine::GameObject& root = gameObject();
    m_Img_mask = BindWidget<engine::Image>(root, "m_Img_mask");
    m_Img_playC = BindWidget<engine::Image>(root, "m_Img_playC");
    m_Img_questC = BindWidget<engine::Image>(root, "m_Img_questC");
    m_Img_halfC = BindWidget<engine::Image>(root, "m_Img_halfC");
    m_Img_powerUpC = BindWidget<engine::Image>(root, "m_Img_powerUpC");
    m_Img_selectArmC = BindWidget<engine::Image>(root, "m_Img_selectArmC");
    m_Img_hand = BindWidget<engine::Image>(root, "m_Img_hand");
    m_Btn_confirm = BindWidget<engine::Button>(root, "m_Btn_confirm");
}

void TutorialPanel::OnEnter() {
    tM = &TutorialManager::Instance();
    // Looked up on each enter, since hud_ is a raw pointer and the HUD may have been created or
    // replaced in the meantime; null when there is none.
    hud_ = dynamic_cast<GamePanel*>(UIPanelManager::GetPanelNoIns(UIPanelType::GamePanel));
    dragDeltaX = 0.f;
    isCanDrag = false;
    BasePanel::OnEnter();
    // After the quest step the panel is pushed again without an OnExit, so leftovers of the
    // earlier step have to be cleared here.
    if (tween) {
        tween->Kill();
        tween.reset();
    }
    if (engine::Button* const confirm = m_Btn_confirm.Get()) {
        confirm->gameObject().SetActive(false);
    }
    for (const auto* frame :
         {&m_Img_playC, &m_Img_questC, &m_Img_halfC, &m_Img_powerUpC, &m_Img_selectArmC}) {
        SetShown(*frame, false);
    }
    SetShown(m_Img_hand, true);
    // The weapon hint goes before the choice by step and leaves the current step as it is.
    if (tM->isTraceTutorial) {
        SetUpWeaponHint();
        return;
    }
    const TutorialType type = tM->GetCurTutorialType();
    if (type == TutorialType::ObsHit) {
        SetUpSwipe();
    } else if (type != TutorialType::Play) {
        SetUpHudStep(type);
    } else {
        SetUpPlay();
    }
}

void TutorialPanel::OnExit() {
    if (tween) {
        tween->Kill();
        tween.reset();
    }
    BasePanel::OnExit();
}

void TutorialPanel::SetUpWeaponHint() {
    // Used up and stored before the button is looked for, so the hint counts as shown even when
    // there is nothing to point at.
    tM->isTraceTutorial = false;
    GameData::TraceTutorial = true;
    engine::PlayerPrefs::SetInt("TraceTutorial", 1);
    if (HollowMask* const mask = hollow.Get()) {
        mask->SetColor({0.f, 0.f, 0.f, kDarkness});
    }
    const auto* const pick = dynamic_cast<const ArmSelectPanel*>(
        UIPanelManager::GetPanelNoIns(UIPanelType::ArmSelectPanel));
    engine::Button* const button = pick ? pick->GetTheSelect2Btn() : nullptr;
    if (!button) {
        return;
    }
    curBtn = button;
    button->gameObject().SetActive(true);
    const glm::vec2 at = CentreOf(button->transform());
    const glm::vec2 size = SizeOf(button->transform());
    MaskOver(at, size, kRadius);
    ShowFrameAt(m_Img_selectArmC, at, size);
    if (engine::Image* const hand = m_Img_hand.Get()) {
        hand->transform().SetPosition({at.x, at.y - kPlayHandDrop, 0.f});
    }
    BobHand();
    button->onClick.AddListener(*this, &TutorialPanel::TraceT);
}

void TutorialPanel::TraceT() {
    // Without this, later clicks on the pick's button would call TraceT again.
    if (engine::Button* const button = curBtn.Get()) {
        button->onClick.RemoveListener(*this, &TutorialPanel::TraceT);
    }
    curBtn = nullptr;
    // The pick goes on under it; no step moves on.
    UIPanelManager::ClosePanel(*this);
}

void TutorialPanel::SetUpSwipe() {
    GameManager& gm = GameManager::Instance();
    PlayerController* const squad = PlayerController::Instance();
    // The swipe needs a running game and a squad to the right of local x = 0; otherwise the step
    // is passed over and the tutorial moves on.
    if (gm.GameState != GameState::gameRunning || !squad ||
        !(squad->transform().localPosition().x > 0.f)) {
        AdvanceAndBack();
        return;
    }
    if (engine::Button* const confirm = m_Btn_confirm.Get()) {
        confirm->gameObject().SetActive(true);
        curBtn = confirm;
    }
    // Nothing is darkened in this step: the mask is transparent and its hole has no size.
    if (HollowMask* const mask = hollow.Get()) {
        mask->SetColor({0.f, 0.f, 0.f, 0.f});
    }
    isCanDrag = true;
    MaskOver(CentreOf(transform()), glm::vec2(0.f), 0.f);
    SwingHand();
    // Stays so until EndSwipe puts gameRunning back.
    gm.GameState = GameState::gameGuidance;
}

void TutorialPanel::SetUpHudStep(TutorialType type) {
    if (HollowMask* const mask = hollow.Get()) {
        mask->SetColor({0.f, 0.f, 0.f, kDarkness});
    }
    if (!hud_) {
        return;
    }
    engine::Button* const button = hud_->GetTheTutorialBtn(type);
    // A step without a button is skipped, so the tutorial does not wait for a click that cannot
    // come.
    if (!button) {
        EndTheQuestAndBack();
        return;
    }
    curBtn = button;
    button->gameObject().SetActive(true);
    const glm::vec2 at = CentreOf(button->transform());
    float drop = kHandDrop;
    if (type == TutorialType::Quest) {
        // The quest is pointed at only outside a run; if one is already going, the step is
        // skipped.
        if (GameManager::Instance().GameState == GameState::gameRunning) {
            EndTheQuestAndBack();
            return;
        }
        const engine::RectTransform* const bar = hud_->GetTheQuestBg();
        const glm::vec2 size = bar ? bar->size() : SizeOf(button->transform());
        MaskOver(at, size, kRadius);
        ShowFrameAt(m_Img_questC, at, size);
    } else if (type == TutorialType::PowerUp) {
        drop = kPowerUpHandDrop;
        const engine::Image* const bg = hud_->GetThePowerUpBg();
        // The hole and frame follow the background where there is one, but the hand still goes to
        // the button itself.
        const glm::vec2 bgAt = bg ? CentreOf(bg->transform()) : at;
        const glm::vec2 size = bg ? bg->rectTransform().size() : SizeOf(button->transform());
        MaskOver(bgAt, size, kRadius);
        ShowFrameAt(m_Img_powerUpC, bgAt, size);
    } else if (IsBoostStep(type)) {
        // A hole from the button to the screen's right edge.
        const glm::vec2 size(kHalfMaskWidth, SizeOf(button->transform()).y);
        const glm::vec2 screen = SizeOf(transform());
        const glm::vec2 screenMin = CentreOf(transform()) - screen * 0.5f;
        // The hole's centre lies half its width inside the right edge: with a screen from x = 0 to
        // 1080 that is 1080 - 125 = 955, and the hole spans 830 to 1080.
        MaskOver({screenMin.x + screen.x - kHalfMaskWidth * 0.5f, at.y}, size, kHalfRadius);
        ShowFrameAt(m_Img_halfC, at, SizeOf(button->transform()));
        // The run waits while the hand points.
        engine::Time::SetTimeScale(0.f);
    }
    if (engine::Image* const hand = m_Img_hand.Get()) {
        hand->transform().SetPosition({at.x, at.y - drop, 0.f});
    }
    BobHand();
    button->onClick.AddListener(*this, &TutorialPanel::TurHandle);
}

void TutorialPanel::SetUpPlay() {
    if (GameManager::Instance().GameState != GameState::gameReady) {
        return;
    }
    if (HollowMask* const mask = hollow.Get()) {
        mask->SetColor({0.f, 0.f, 0.f, kPlayDarkness});
    }
    if (!hud_) {
        return;
    }
    engine::Button* const play = hud_->GetTheTutorialBtn(TutorialType::Play);
    if (!play) {
        return;
    }
    curBtn = play;
    play->gameObject().SetActive(true);
    const glm::vec2 at = CentreOf(play->transform());
    const glm::vec2 size(SizeOf(play->transform()).x, kPlayMaskHeight);
    MaskOver(at, size, kRadius);
    ShowFrameAt(m_Img_playC, at, size);
    if (engine::Image* const hand = m_Img_hand.Get()) {
        hand->transform().SetPosition({at.x, at.y - kPlayHandDrop, 0.f});
    }
    BobHand();
    play->onClick.AddListener(*this, &TutorialPanel::TurHandle);
}

void TutorialPanel::MaskOver(glm::vec2 worldCentre, glm::vec2 size, float radius) {
    engine::Image* const mask = m_Img_mask.Get();
    if (!mask) {
        return;
    }
    mask->rectTransform().SetSize(size);
    mask->transform().SetPosition({worldCentre.x, worldCentre.y, 0.f});
    if (HollowMask* const hole = hollow.Get()) {
        hole->Radius = radius;
        // Comes last, after the rect and the radius have their new values.
        hole->Layout();
    }
}

void TutorialPanel::ShowFrameAt(const engine::Ref<engine::Image>& frame, glm::vec2 worldCentre,
                                glm::vec2 size) const {
    if (engine::Image* const image = frame.Get()) {
        image->gameObject().SetActive(true);
        // The frame is 12 larger than the hole on both axes: the 131 high hole of the play step
        // gets a 143 high frame.
        image->rectTransform().SetSize(size + glm::vec2(12.f));
        image->transform().SetPosition({worldCentre.x, worldCentre.y, 0.f});
    }
}

void TutorialPanel::SwingHand() {
    engine::Image* const hand = m_Img_hand.Get();
    if (!hand) {
        return;
    }
    engine::RectTransform& rect = hand->rectTransform();
    rect.SetAnchoredPosition(kSwipeHandStart);
    tween = engine::DoAnchorPosX(rect, kSwipeHandEndX, kSwipeHandTime).SetLoops(-1).SetUpdate(true);
}

void TutorialPanel::BobHand() {
    engine::Image* const hand = m_Img_hand.Get();
    if (!hand) {
        return;
    }
    engine::Transform& t = hand->transform();
    // The target is taken from where the hand is now, so the hand must be placed first: from y =
    // 300 it moves to 284 and back, half a second each way.
    tween = engine::DoMoveY(t, t.position().y - 16.f, 0.5f)
                .SetLoops(-1, engine::LoopType::kYoyo)
                .SetEase(engine::Ease::InOutSine)
                .SetUpdate(true);
}

void TutorialPanel::TurHandle() {
    engine::Button* const button = curBtn.Get();
    // curBtn is emptied below, so a second call for the same step ends here and cannot advance
    // twice.
    if (!button) {
        return;
    }
    // The HUD keeps using this button after the step; a listener left on it would advance the
    // tutorial on later clicks.
    button->onClick.RemoveListener(*this, &TutorialPanel::TurHandle);
    curBtn = nullptr;
    const TutorialType type = tM->GetCurTutorialType();
    if (type == TutorialType::Quest) {
        if (HollowMask* const mask = hollow.Get()) {
            mask->SetColor({0.f, 0.f, 0.f, 0.f});
        }
        if (engine::Image* const hand = m_Img_hand.Get()) {
            // The tween writes the hand's position, so it is killed before the hand is moved out
            // of view.
            if (tween) {
                tween->Kill();
                tween.reset();
            }
            hand->rectTransform().SetAnchoredPosition({10000.f, 10000.f});
        }
        // The panel stays open but see-through after the quest; the timer brings up the next step
        // by pushing it again, which runs OnEnter.
        tM->AdvanceAndStore();
        GameManager& gm = GameManager::Instance();
        // The timer is attached to the game manager and its callback captures nothing, so it does
        // not need this panel to exist.
        TimerExtensions::AttachTimer(
            gm, kQuestNextDelay,
            [] {
                UIPanelManager::PushPanel(UIPanelType::TutorialPanel, UIPanelLayer::Middle_0);
                engine::Time::SetTimeScale(1.f);
            },
            true);
        return;
    }
    AdvanceAndBack();
}

void TutorialPanel::AdvanceAndBack() {
    // Back first: BackToGame reads the step being left (the treasure keeps the time scale).
    BackToGame();
    tM->AdvanceAndStore();
}

void TutorialPanel::BackToGame() {
    if (tM->GetCurTutorialType() != TutorialType::Treasure) {
        engine::Time::SetTimeScale(1.f);
    }
    UIPanelManager::ClosePanel(*this);
}

void TutorialPanel::EndTheQuestAndBack() {
    tM->AdvanceAndStore();
    // The step has already moved on, so BackToGame sees the next one and would leave the time
    // scale alone if that is the treasure. Setting it here covers that case.
    engine::Time::SetTimeScale(1.f);
    BackToGame();
}

void TutorialPanel::OnDrag(const engine::PointerEventData& event) {
    if (!isCanDrag) {
        return;
    }
    // Every pixel the finger moves sideways counts, whichever way and however steadily.
    dragDeltaX += std::abs(event.delta.x);
    // Moves of 15, -15 and 12 add up to 42 and finish the step; exactly 40 does not.
    if (dragDeltaX <= kSwipeDrag) {
        return;
    }
    // Cleared first, so that further events of the same drag cannot finish the step again.
    isCanDrag = false;
    if (tween) {
        tween->Kill();
        tween.reset();
    }
    // The squad's slide is not kept in tween, so the OnExit that follows does not stop it and it
    // ends after the panel has closed.
    EndSwipe();
    AdvanceAndBack();
}

void TutorialPanel::EndSwipe() {
    PlayerController* const squad = PlayerController::Instance();
    // With no squad to slide, the run is released at once, as no tween will finish to do it.
    if (!squad) {
        GameManager::Instance().GameState = GameState::gameRunning;
        return;
    }
    // The squad may be destroyed during the 0.4 seconds of the slide, so the callback holds a Ref
    // and checks it instead of keeping the raw pointer.
    const engine::Ref<PlayerController> ref(squad);
    engine::DoLocalMoveX(squad->transform(), kSwipeSquadX, kSwipeSquadTime).OnComplete([ref] {
        PlayerController* const s = ref.Get();
        if (s) {
            // Steering goes on from here: a finger still down moves the squad from its new place.
            s->endPlayer = s->transform().position();
            if (const engine::Camera* const camera = engine::Camera::main()) {
                s->startPlayer = camera->WorldToScreenPoint(s->endPlayer);
            }
            const glm::vec3 finger(s->runtime().input().mousePosition(), 0.f);
            s->startPoint = s->lastPoint = finger;
            if (engine::Transform* const group = s->soldierGroup.Get()) {
                glm::vec3 position = group->position();
                // Only x follows the squad; the group keeps its own y and z.
                position.x = s->endPlayer.x;
                group->SetPosition(position);
            }
        }
        // Done with or without the squad, or the game would stay in gameGuidance.
        GameManager::Instance().GameState = GameState::gameRunning;
    });
}

}  // namespace game
