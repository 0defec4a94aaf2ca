/*
 * Opens the win, fail and endless-run end screens and checks what they book, offer and pay, and
 * how they lead back to the lobby. Opening a screen already changes shared state such as GameData
 * and GameState, so a test sets the level, gold and tutorial step before the call. Buttons are
 * then tapped and time is stepped until the scene has reloaded. Message logs and reward probes
 * show which way the screen was left and whether an advertisement was asked for.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/FailPanel.h"
#include "game/ui/InfinityFailPanel.h"
#include "game/ui/PointerSwing.h"
#include "game/ui/WinPanel.h"
#include "platform/ads/AdSettings.h"

namespace game::test {
namespace end_panels_test {

using testing::ElementsAre;

// A band includes its edge on the positive side and excludes it on the negative side: 62 still
// gives 5, while -62 already gives 4. The same holds at 170 and 274, so each edge is tested
// together with a value just beside it.
TEST(WinPanelMeter, BandsOfThePointer) {
    const std::pair<float, int> cases[] = {
        {0.f, 5},      {62.f, 5},    {62.01f, 4},   {170.f, 4},   {170.01f, 3},
        {274.f, 3},    {274.01f, 2}, {345.f, 2},    {-61.99f, 5}, {-62.f, 4},
        {-169.99f, 4}, {-170.f, 3},  {-273.99f, 3}, {-274.f, 2},  {-345.f, 2},
    };
    for (const auto& [x, rate] : cases) {
        EXPECT_EQ(WinPanel::SwingRateAt(x), rate) << x;
    }
}

TEST(InfinityFailPanelMeter, BandsOfTheNeedle) {
    const std::pair<float, int> cases[] = {
        {0.f, 5},     {18.f, 5},   {18.01f, 4},  {40.5f, 4},   {40.51f, 3},
        {63.5f, 3},   {63.51f, 2}, {90.f, 2},    {-17.99f, 5}, {-18.f, 4},
        {-40.49f, 4}, {-40.5f, 3}, {-63.49f, 3}, {-63.5f, 2},  {-80.f, 2},
    };
    for (const auto& [angle, rate] : cases) {
        EXPECT_EQ(InfinityFailPanel::SwingRateAt(angle), rate) << angle;
    }
}

// Whole hours are dropped and not carried into the minutes: 3725 seconds are 1 hour, 2 minutes and
// 5 seconds, shown as 02:05.
TEST(InfinityFailPanelTime, MinutesAndSecondsWithoutHours) {
    const std::pair<int, std::string> cases[] = {
        {0, "00:00"},   {9, "00:09"},   {10, "00:10"},   {65, "01:05"},
        {599, "09:59"}, {600, "10:00"}, {3599, "59:59"}, {3725, "02:05"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(InfinityFailPanel::TimeText(seconds), text) << seconds;
    }
}

// Adds the steps the end screen tests share: opening a screen as its concrete class, naming the
// panel on top, and waiting out the scene reload that follows leaving a screen.
class EndPanelsTest : public ScreenTest {
protected:
    template <class Panel>
    Panel& Open(UIPanelType type) {
        // The dynamic cast also checks that the panel type opens the expected class.
        auto* panel = dynamic_cast<Panel*>(UIPanelManager::PushPanel(type, UIPanelLayer::Middle_1));
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    static std::string Top() {
        const BasePanel* top = UIPanelManager::GetTopPanel();
        return top ? top->gameObject().name() : "";
    }
    // Until the scene reload has brought the lobby back.
    void UntilLobby() {
        // Both conditions are needed, the lobby panel on top and the game ready again. The limit
        // of 600 frames turns a reload that never comes into a failure and not an endless loop.
        for (int i = 0;
             i < 600 && !(Top() == "GamePanel" && manager->GameState == GameState::gameReady);
             ++i) {
            Frames(1);
        }
        ASSERT_EQ(Top(), "GamePanel");
        EXPECT_EQ(manager->GameState, GameState::gameReady);
    }
};

// Opening the screen books the win. The gold is 35 times the level just played, 3 * 35 = 105, so
// it has to be worked out before Level moves on to 4, which would give 140. The new level is
// written to the saved preferences at the same moment, before any button is pressed.
TEST_F(EndPanelsTest, TheWinScreenBooksTheLevelAndShowsBackLater) {
    GameData::Level = 3;
    GameData::KillEnemy = 17;
    manager->GameState = GameState::gameWin;
    WinPanel& win = Open<WinPanel>(UIPanelType::WinPanel);
    EXPECT_EQ(win.m_Txt_kill->text(), "17") << "the run's kills, as on the fail screen";
    EXPECT_EQ(GameData::LevelGold, 105);
    EXPECT_EQ(GameData::Level, 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 4);
    EXPECT_EQ(win.m_Txt_gold->text(), "105");
    EXPECT_FALSE(win.m_Btn_next->gameObject().activeSelf());
    EXPECT_FALSE(win.m_Btn_back->gameObject().activeSelf());
    // The back button is still hidden after 2.4 seconds and stands at full size by 3.4, which
    // leaves room for its appearance animation.
    Seconds(2.4);
    EXPECT_FALSE(win.m_Btn_back->gameObject().activeSelf());
    Seconds(1.0);
    EXPECT_TRUE(win.m_Btn_back->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(win.m_Btn_back->transform().localScale().x, 1.f);
    // The meter swings and the offer follows it.
    ASSERT_NE(win.pointerSwing, nullptr);
    const float x = win.pointerSwing->localPosition().x;
    Frames(10);
    EXPECT_NE(win.pointerSwing->localPosition().x, x);
    EXPECT_EQ(win.m_Txt_adCoin->text(), std::to_string(win.swingRate * 105));

    Tap(win.m_Btn_back.Get());
    UntilLobby();
    EXPECT_THAT(log->events, testing::Contains("GameBack"));
}

// The bonus pays three times the amount on the button. At rate 5 the button shows 5 * 35 = 175 and
// the payout is 525, taking 1000 to 1525. The level's own 35 is not added on top, and LevelGold
// ends at 0.
TEST_F(EndPanelsTest, TheWinBonusPaysThreeTimesWhatItShowedExactlyOnce) {
    GameData::Level = 1;
    GameData::SetGold(1000);
    manager->GameState = GameState::gameWin;
    WinPanel& win = Open<WinPanel>(UIPanelType::WinPanel);
    Seconds(0.5);
    const int shown = std::stoi(win.m_Txt_adCoin->text());
    EXPECT_EQ(shown, win.swingRate * 35);
    Tap(win.m_Btn_ad.Get());
    EXPECT_THAT(probe->kinds, ElementsAre(ERewardType::WinGoldReward));
    EXPECT_FALSE(win.m_Btn_ad->interactable());
    // Another reward of the same kind finds the bonus taken.
    SDKManager::Instance().RewardCallback.Invoke(ERewardType::WinGoldReward);
    // Just short of the two seconds after which the screen leaves, so the payout is checked while
    // the screen is still open and again in the lobby.
    Seconds(1.9);
    EXPECT_EQ(GameData::Gold(), 1000 + 3 * shown);
    UntilLobby();  // two seconds after the payout the screen leaves by itself
    EXPECT_EQ(GameData::Gold(), 1000 + 3 * shown);
    EXPECT_EQ(GameData::LevelGold, 0);
}

// A click freezes the meter while an advertisement is awaited. RewardAdLoaded with false reports
// that none came, and the meter has to move again so that the player can try once more.
TEST_F(EndPanelsTest, WithoutAnAdvertisementLoadedTheMeterSwingsAgain) {
    manager->isDebug = false;
    manager->GameState = GameState::gameWin;
    WinPanel& win = Open<WinPanel>(UIPanelType::WinPanel);
    win.OnAdClick();
    const float frozen = win.pointerSwing->localPosition().x;
    Frames(10);
    EXPECT_FLOAT_EQ(win.pointerSwing->localPosition().x, frozen);
    Messenger::Broadcast(GameDefine::Listener::RewardAdLoaded, false);
    Frames(10);
    EXPECT_NE(win.pointerSwing->localPosition().x, frozen);
}

// The end screens with the ad network running instead of developer mode.
class EndPanelsAdTest : public EndPanelsTest {
protected:
    // The advertisement settings go in before the base builds the scene, while isDebug can be
    // cleared only once the base has provided the manager. The check between them stops a failed
    // setup from going on to use it.
    void SetUp() override {
        platform::AdSettings settings;
        settings.loadDelaySeconds = 0.5f;
        settings.videoSeconds = 2.f;
        platform::AdConfig::Configure(settings);
        EndPanelsTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        manager->isDebug = false;
    }
    void TearDown() override {
        EndPanelsTest::TearDown();
        // The settings are global and outlive the test, so the defaults are put back for whichever
        // test runs next.
        platform::AdConfig::Configure({});
    }
    static engine::Transform* AdClose() {
        return UIPanelManager::GetFrontTranform()->Find("SimulatedAd/Close");
    }
};

// Levels 2 and 4 lead to the odd levels 3 and 5, so the back button brings up an interstitial;
// level 1 uses the bonus video. Time scale is 0 while an advertisement is up, and the screen may
// not reload the scene until it has been closed.
TEST_F(EndPanelsAdTest, TheWinScreenReloadsTheSceneOnlyAfterItsAdCloses) {
    struct Case {
        const char* name;
        int level;
        // The bonus video, after which the screen leaves by itself; else the back button, with
        // the interstitial of an odd new level.
        bool bonus;
    };
    // The last case needs an interstitial loaded after the first one closed.
    const Case cases[] = {
        {"interstitial", 2, false}, {"bonus video", 1, true}, {"a later interstitial", 4, false}};
    Seconds(0.6);  // both ads have loaded
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->events.clear();
        GameData::Level = c.level;
        manager->GameState = GameState::gameWin;
        WinPanel& win = Open<WinPanel>(UIPanelType::WinPanel);
        Seconds(3.5);
        Tap(c.bonus ? win.m_Btn_ad.Get() : win.m_Btn_back.Get());
        ASSERT_NE(AdClose(), nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        // The video lasts 2 seconds and the bonus screen leaves 2 seconds after its payout, so a
        // screen that ignored the open advertisement would have left by now.
        Seconds(5);  // well past the ad's end and the bonus's own leaving delay
        ASSERT_TRUE(AdClose()->gameObject().activeSelf());
        EXPECT_EQ(Top(), "WinPanel");
        EXPECT_THAT(log->events, testing::Not(testing::Contains("GameBack")));
        EXPECT_EQ(engine::Time::timeScale(), 0.f);

        Tap(AdClose());
        UntilLobby();
        EXPECT_THAT(log->events, testing::Contains("GameBack"));
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        // The level has gone up by exactly one, so waiting behind the advertisement did not book
        // the win twice.
        EXPECT_EQ(GameData::Level, c.level + 1);
        Seconds(0.6);  // the next video and interstitial have loaded
    }
}

TEST_F(EndPanelsTest, TheFailScreenShowsRestartOnlyPastTheFirstTutorialStep) {
    for (const auto& [tutorial, shown] : {std::pair{0, false}, {1, false}, {2, true}, {5, true}}) {
        // Set before opening, since the button's visibility is checked straight after with no
        // frame in between. Steps 0 and 1 hide it, 2 and above show it.
        GameData::TutorialPro = tutorial;
        FailPanel& fail = Open<FailPanel>(UIPanelType::FailPanel);
        EXPECT_EQ(fail.m_Btn_restart->gameObject().activeSelf(), shown) << tutorial;
        EXPECT_EQ(manager->GameState, GameState::gameOver);
        UIPanelManager::PopPanel();
    }
}

// Both buttons reload the scene and end in the lobby, and differ in the message sent and in
// whether group2 is already showing. Tutorial step 2 is the lowest at which the restart button can
// be tapped.
TEST_F(EndPanelsTest, TheFailScreenReloadsBackOrStraightIntoTheNextTry) {
    GameData::TutorialPro = 2;
    GameData::Level = 1;
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart);
        log->events.clear();
        FailPanel& fail = Open<FailPanel>(UIPanelType::FailPanel);
        Tap(restart ? fail.m_Btn_restart.Get() : fail.m_Btn_back.Get());
        UntilLobby();
        EXPECT_THAT(log->events, testing::Contains(restart ? "GameRestart" : "GameBack"));
        auto* lobby = dynamic_cast<GamePanel*>(UIPanelManager::GetTopPanel());
        ASSERT_NE(lobby, nullptr);
        // A restart has pressed play again: the run group waits for the start tap.
        EXPECT_EQ(lobby->group2->activeSelf(), restart);
        EXPECT_TRUE(lobby->m_Btn_start->gameObject().activeSelf());
    }
}

// The second tap must change nothing: with rate 5 the payout is 5 * 70 * 3 = 1050 once, taking 500
// to 1550. The empty probe shows that no reward was requested on the way. The run time drops its
// fraction, so 125.7 seconds read as 02:05.
TEST_F(EndPanelsTest, TheInfinityBonusPaysOnceWithoutAnAdvertisement) {
    GameData::LevelGold = 70;
    GameData::SetGold(500);
    manager->infinityTime = 125.7f;
    InfinityFailPanel& panel = Open<InfinityFailPanel>(UIPanelType::InfinityFailPanel);
    EXPECT_EQ(manager->GameState, GameState::gameWin);
    EXPECT_EQ(panel.m_Txt_time->text(), "02:05");
    Seconds(0.3);
    Tap(panel.m_Btn_ad.Get());
    const int rate = panel.swingRate;
    Tap(panel.m_Btn_ad.Get());
    EXPECT_THAT(probe->kinds, testing::IsEmpty());
    Seconds(2.0);
    EXPECT_EQ(GameData::Gold(), 500 + rate * 70 * 3);
    UntilLobby();
    EXPECT_EQ(GameData::Gold(), 500 + rate * 70 * 3);
    EXPECT_EQ(GameData::LevelGold, 0);
}

// No frame runs between opening and reading, so the amounts have to be filled in while the screen
// opens. The win screen works out its own gold, 2 * 35 = 70, whereas the endless one uses the
// LevelGold left by the run, 5 * 40 = 200.
TEST_F(EndPanelsTest, TheBonusOffersShowTheirAmountsBeforeTheFirstFrame) {
    GameData::Level = 2;
    GameData::SetGold(1234);
    manager->GameState = GameState::gameWin;
    // Read as opened, before any frame has run the screens' updates.
    const WinPanel& win = Open<WinPanel>(UIPanelType::WinPanel);
    const int winRate = WinPanel::SwingRateAt(win.pointerSwing->localPosition().x);
    EXPECT_EQ(win.swingRate, winRate);
    EXPECT_EQ(win.m_Txt_adCoin->text(), std::to_string(winRate * 70));
    EXPECT_EQ(win.m_Txt_gold2->text(), "1234");

    UIPanelManager::PopPanel();
    GameData::LevelGold = 40;
    const InfinityFailPanel& infinity = Open<InfinityFailPanel>(UIPanelType::InfinityFailPanel);
    EXPECT_EQ(infinity.swingRate, 5) << "the needle starts at rest, in the middle";
    EXPECT_EQ(infinity.m_Txt_adCoin->text(), "200");
    EXPECT_EQ(infinity.m_Txt_gold2->text(), "1234");
}

// StopWing holds the needle at its current angle, and StarWing starts again from the middle
// instead of going on from there. The angle must be other than 0 before the stop, or the return to
// 0 would prove nothing.
TEST_F(EndPanelsTest, TheNeedleStopsAndStartsAgainFromItsRest) {
    InfinityFailPanel& panel = Open<InfinityFailPanel>(UIPanelType::InfinityFailPanel);
    PointerSwing& needle = *panel.pointerSwing;
    Seconds(0.4);
    const float angle = needle.GetAngleInterval();
    EXPECT_NE(angle, 0.f);
    needle.StopWing();
    Frames(5);
    EXPECT_FLOAT_EQ(needle.GetAngleInterval(), angle);
    needle.StarWing();
    EXPECT_NEAR(needle.GetAngleInterval(), 0.f, 1e-3f);
    EXPECT_FALSE(needle.isStopSwinging);
}

}  // namespace end_panels_test
}  // namespace game::test
