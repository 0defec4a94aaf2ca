// The first minutes of a fresh save, played through the screens' buttons and the finger.
#include <cmath>

#include <gtest/gtest.h>

#include "app/bot/Bot.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/progression/TutorialManager.h"
#include "game/squad/PlayerController.h"
#include "game/ui/HollowMask.h"
#include "game/ui/TutorialPanel.h"
#include "game/ui/UIPanelManager.h"
#include "tests/app/ScreenScenario.h"

namespace app {
namespace tutorial_scenario_test {

using game::GameState;
using game::TutorialType;
using test::Top;
using test::TopPanel;

class TutorialScenarioTest : public test::ScreenScenarioTest {
protected:
    game::TutorialPanel* Tutorial() const { return Top<game::TutorialPanel>(); }
    static game::TutorialType Step() {
        return game::TutorialManager::Instance().GetCurTutorialType();
    }
    static int StoredStep() { return engine::PlayerPrefs::GetInt("TutorialPro"); }
    // Centre of a widget on the screen.
    static glm::vec2 CentreOf(const engine::Component& widget) {
        const auto corners =
            widget.gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // The finger goes down at `from` and moves by `step` pixels a frame, `frames` times.
    void Drag(glm::vec2 from, glm::vec2 step, int frames) {
        finger_ = from;
        runtime_->input().PointerDown(finger_);
        Frame();
        for (int i = 0; i < frames; ++i) {
            finger_ += step;
            runtime_->input().PointerMove(finger_);
            Frame();
        }
    }
    void Lift() {
        runtime_->input().PointerUp(finger_);
        Frame();
    }
};

TEST_F(TutorialScenarioTest, AFreshSaveIsTaughtToPlayThenToSwipe) {
    tutorialPro_ = 1;
    Boot(1);
    // The lobby shows the play step: a dark mask with its hole over the play button.
    game::TutorialPanel* panel = Tutorial();
    ASSERT_NE(panel, nullptr) << TopPanel();
    EXPECT_EQ(Step(), TutorialType::Play);
    ASSERT_NE(panel->hollow, nullptr);
    EXPECT_NEAR(panel->hollow->color().a, game::TutorialPanel::kPlayDarkness, 1e-4f);
    const glm::vec2 hole = CentreOf(*panel->m_Img_mask);
    const glm::vec2 play = CentreOf(*hud_->m_Btn_play);
    EXPECT_NEAR(hole.x, play.x, 0.5f);
    EXPECT_NEAR(hole.y, play.y, 0.5f);
    EXPECT_TRUE(panel->m_Img_playC->gameObject().activeSelf());
    EXPECT_LT(CentreOf(*panel->m_Img_hand).y, play.y) << "the hand points from below";

    // Outside the hole the mask takes the press: the shop does not open.
    Tap(hud_->m_Btn_shop.Get());
    EXPECT_EQ(TopPanel(), "TutorialPanel");
    EXPECT_EQ(Step(), TutorialType::Play);

    // Through the hole the play button does its job, and the step is done and stored.
    Tap(hud_->m_Btn_play.Get());
    EXPECT_EQ(TopPanel(), "GamePanel");
    EXPECT_EQ(Step(), TutorialType::ObsHit);
    EXPECT_EQ(StoredStep(), 2);
    Tap(hud_->m_Btn_start.Get());
    ASSERT_EQ(State(), GameState::gameRunning);

    // Once the squad stands right of the middle, the swipe step stops the run.
    game::PlayerController* squad = game::PlayerController::Instance();
    ASSERT_NE(squad, nullptr);
    Drag({360.f, 400.f}, {6.f, 0.f}, 12);
    for (int i = 0; i < 30 && TopPanel() != "TutorialPanel"; ++i) {
        Frame();
    }
    Lift();
    ASSERT_EQ(TopPanel(), "TutorialPanel");
    panel = Tutorial();
    EXPECT_EQ(State(), GameState::gameGuidance);
    EXPECT_TRUE(panel->isCanDrag);
    EXPECT_GT(squad->transform().localPosition().x, 0.f);

    // A drag of 40 px or less does not finish it; the run stays held.
    const glm::vec2 middle = CentreOf(*panel->m_Btn_confirm);
    Drag(middle, {-5.f, 0.f}, 8);
    Lift();
    Seconds(1.0);
    EXPECT_EQ(State(), GameState::gameGuidance);
    EXPECT_EQ(Step(), TutorialType::ObsHit);

    // More than 40 px: the squad swings to x -1.5 and the run goes on.
    Drag(middle, {-5.f, 0.f}, 10);
    Lift();
    Seconds(0.6);
    EXPECT_EQ(State(), GameState::gameRunning);
    EXPECT_NEAR(squad->transform().localPosition().x, game::TutorialPanel::kSwipeSquadX, 1e-3f);
    EXPECT_EQ(TopPanel(), "GamePanel");
    EXPECT_EQ(Step(), TutorialType::Quest);
    EXPECT_EQ(StoredStep(), 3);
    // Steering afterwards starts from the new place, not from where the squad was.
    Drag({360.f, 400.f}, {0.f, 0.f}, 3);
    Seconds(0.2);
    Lift();
    EXPECT_NEAR(squad->transform().localPosition().x, game::TutorialPanel::kSwipeSquadX, 0.05f);
}

TEST_F(TutorialScenarioTest, LaterStepsPointAtTheirControlsOnceEachAndAreStored) {
    tutorialPro_ = 3;
    storedBeforeBoot_ = {{"QuestPro", 1}, {"QuestTotalPro", 1}, {"GameGold", 1000}};
    Boot(1, 1000);  // developer mode: the boosts that need a video pay at once
    // The quest step: the claim pays and the next step follows 2.7 s later.
    ASSERT_EQ(TopPanel(), "TutorialPanel");
    ASSERT_EQ(Step(), TutorialType::Quest);
    EXPECT_TRUE(Tutorial()->m_Img_questC->gameObject().activeSelf());
    const int gold = game::GameData::Gold();
    Tap(hud_->m_Btn_questBg.Get());
    EXPECT_EQ(Step(), TutorialType::PowerUp);
    EXPECT_EQ(StoredStep(), 4);
    Seconds(3.0);
    EXPECT_GE(game::GameData::Gold(), gold + 200);
    ASSERT_EQ(TopPanel(), "TutorialPanel");
    EXPECT_TRUE(Tutorial()->m_Img_powerUpC->gameObject().activeSelf());

    // The power upgrade is bought through the hole.
    const int power = game::GameData::PowerLv;
    Tap(hud_->m_Btn_powerup.Get());
    EXPECT_EQ(game::GameData::PowerLv, power + 1);
    EXPECT_EQ(TopPanel(), "GamePanel");
    EXPECT_EQ(Step(), TutorialType::Magnet);
    EXPECT_EQ(StoredStep(), 5);

    // The boost steps come in the run, one after the other, each with the run held.
    StartFromLobby(false);
    const struct {
        TutorialType step;
        engine::Button* button;
    } boosts[] = {{TutorialType::Magnet, hud_->m_Btn_magnet.Get()},
                  {TutorialType::PowerX2, hud_->m_Btn_powerx2.Get()},
                  {TutorialType::Treasure, hud_->m_Btn_box.Get()}};
    int stored = 5;
    for (const auto& boost : boosts) {
        SCOPED_TRACE(std::string(game::TutorialTypeName(boost.step)));
        Until("TutorialPanel", 3.0);
        EXPECT_EQ(Step(), boost.step);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
        EXPECT_TRUE(Tutorial()->m_Img_halfC->gameObject().activeSelf());
        Tap(boost.button);
        EXPECT_EQ(StoredStep(), ++stored);
        if (boost.step != TutorialType::Treasure) {
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
        }
    }
    EXPECT_EQ(game::GameManager::Instance().powerX2, 2);
    EXPECT_TRUE(game::GameManager::Instance().magnetBuff);
    EXPECT_EQ(Step(), TutorialType::Completed);
    EXPECT_EQ(TopPanel(), "TreasurePanel");
}

TEST_F(TutorialScenarioTest, AStoredStepPastTheTableIsCompleted) {
    tutorialPro_ = 99;
    Boot(1);
    EXPECT_EQ(TopPanel(), "GamePanel") << "no tutorial over the lobby";
    game::TutorialManager& tutorial = game::TutorialManager::Instance();
    EXPECT_EQ(tutorial.GetCurTutorialType(), TutorialType::Completed);
    EXPECT_TRUE(tutorial.IsCompleted(TutorialType::Treasure));
    // The screen opened anyway closes at once and the tutorial stays completed.
    game::UIPanelManager::PushPanel(game::UIPanelType::TutorialPanel, game::UIPanelLayer::Middle_0);
    EXPECT_EQ(TopPanel(), "GamePanel");
    EXPECT_EQ(tutorial.GetCurTutorialType(), TutorialType::Completed);
    StartFromLobby(false);
    Seconds(10.0);
    EXPECT_NE(TopPanel(), "TutorialPanel");
}

TEST_F(TutorialScenarioTest, EscapeInARunOpensTheOptionsScreenAsThePause) {
    Boot(1);
    runtime_->input().KeyDown(engine::Key::kEscape);
    Frame();
    runtime_->input().KeyUp(engine::Key::kEscape);
    EXPECT_EQ(TopPanel(), "GamePanel") << "the lobby has its own back";
    StartFromLobby(false);
    Seconds(0.5);
    runtime_->input().KeyDown(engine::Key::kEscape);
    Frame();
    runtime_->input().KeyUp(engine::Key::kEscape);
    Frame();
    EXPECT_EQ(TopPanel(), "OptionsPanel");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
}

TEST_F(TutorialScenarioTest, TheBotDoesTheFreshSavesStepsThroughTheirButtons) {
    tutorialPro_ = 1;
    Boot(1);
    bot::Bot bot(3);
    for (int i = 0; i < 60 * 180 && !bot.finished(); ++i) {
        bot.BeforeFrame(*runtime_);
        Frame();
    }
    EXPECT_EQ(bot.result(), "win");
    EXPECT_GE(StoredStep(), 3) << "the play and swipe steps are behind it";
}

}  // namespace tutorial_scenario_test
}  // namespace app
