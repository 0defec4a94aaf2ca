/*
 * Plays the headless game through its own screens and compares gold, levels, panels and labels
 * with exact figures. The tests of a run reach it with the bot or StartFromLobby, end it on a win
 * or fail screen, tap a button there and wait for the lobby again. Progress is read from the
 * static GameData and stored values from PlayerPrefs, so Boot has to come before either. The game
 * advances one Frame at a time, also inside Tap, Seconds, Until and UntilLobby, so a wait is a
 * number of frames and not real time.
 */
#include "app/bot/Bot.h"
#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/progression/QuestManager.h"
#include "game/ui/GamePanel.h"
#include "game/ui/InfinityFailPanel.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"
#include "game/ui/WinPanel.h"
#include "platform/ads/AdSettings.h"
#include "tests/app/ScreenScenario.h"

namespace app {
namespace screen_scenario_test {

using game::GameState;
using test::Top;
using test::TopPanel;
using ScreenScenarioTest = test::ScreenScenarioTest;

TEST_F(ScreenScenarioTest, EachUpgradeIsBoughtWithGoldFromTheLobby) {
    Boot(1, 10'000);
    Tap(hud_->m_Btn_powerup.Get());
    Tap(hud_->m_Btn_speedup.Get());
    Tap(hud_->m_Btn_soldierup.Get());
    EXPECT_EQ(game::GameData::PowerLv, 1);
    EXPECT_EQ(game::GameData::SpeedLv, 1);
    EXPECT_EQ(game::GameData::SoldierLv, 1);
    // The three first prices add up to 900, which leaves 9,100. The same sum is expected in
    // PlayerPrefs below, so a purchase has to reach the store as well as memory.
    EXPECT_EQ(game::GameData::Gold(), 10'000 - 200 - 200 - 500);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PowerLv"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SpeedLv"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SoldierLv"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GameGold"), 9'100);
    // The labels already carry the price of the next level: power goes from 200 to 400, the
    // soldier from 500 to 1,500.
    EXPECT_EQ(hud_->m_Txt_powerGold->text(), "400");
    EXPECT_EQ(hud_->m_Txt_soldierGold->text(), "1500");
    Frame();
    EXPECT_EQ(hud_->m_Txt_powerlv->text(), "Lv.1");
}

TEST_F(ScreenScenarioTest, AWonRunPaysTheMetersBonusOnceAndReturnsToTheLobby) {
    Boot(1);
    bot::Bot bot(1);
    // The limit is 60 * 180 = 10,800 frames, three minutes of play at 60 frames a second, so a bot
    // that gets stuck fails the result check instead of hanging the test.
    for (int i = 0; i < 60 * 180 && !bot.finished(); ++i) {
        bot.BeforeFrame(*runtime_);
        Frame();
    }
    ASSERT_EQ(bot.result(), "win");
    EXPECT_FALSE(game::GameManager::Instance().isInfinity);
    auto* win = Top<game::WinPanel>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(game::GameData::Level, 2);
    EXPECT_EQ(game::GameData::LevelGold, 35);
    Seconds(1.0);  // the run's last gold counts are done
    // The baseline is taken after the run's own gold has settled, so the difference below is the
    // bonus alone.
    const int before = game::GameData::Gold();
    // Press and Release are used apart, not as Tap, because the offer has to be read while the
    // finger is still down.
    Press(win->m_Btn_ad.Get());
    // What the offer shows as the finger lifts.
    const int shown = std::stoi(win->m_Txt_adCoin->text());
    // The offer is the rate times the 35 gold of the level, and the rate is at least 2: a rate of
    // 2 shows 70.
    EXPECT_EQ(shown, win->swingRate * 35);
    EXPECT_GE(shown, 2 * 35);
    Release();
    Seconds(1.9);
    // The payout is three times the amount shown, so an offer of 70 adds 210.
    EXPECT_EQ(game::GameData::Gold(), before + 3 * shown);
    UntilLobby();
    Seconds(1.0);
    // The total is compared again once the lobby has been up for a second, which would expose a
    // bonus paid a second time on the way back.
    EXPECT_EQ(game::GameData::Gold(), before + 3 * shown);
    EXPECT_EQ(game::GameData::LevelGold, 0);
    EXPECT_TRUE(hud_->group1->activeSelf());
    EXPECT_EQ(hud_->m_Txt_lv->text(), "关卡 2");
}

TEST_F(ScreenScenarioTest, ALostRunRestartsFromTheFailScreenAndGoesBackToTheLobby) {
    Boot(1);
    StartFromLobby(false);
    SawsAhead();
    Until("FailPanel", 20.0);
    EXPECT_EQ(State(), GameState::gameOver);
    // This pointer is used again after the second defeat, so the test relies on the panel object
    // outliving its closing.
    auto* fail = game::UIPanelManager::GetTopPanel();
    Tap(game::FindDescendant(fail->gameObject(), "m_Btn_restart")->GetComponent<engine::Button>());
    UntilLobby();
    // Restart pressed play again: the run group waits for the start tap.
    EXPECT_TRUE(hud_->group2->activeSelf());
    Tap(hud_->m_Btn_start.Get());
    ASSERT_EQ(State(), GameState::gameRunning);
    SawsAhead();
    Until("FailPanel", 20.0);
    Tap(game::FindDescendant(fail->gameObject(), "m_Btn_back")->GetComponent<engine::Button>());
    UntilLobby();
    // Unlike restart, back leaves the lobby with its first group showing and play not yet pressed.
    EXPECT_TRUE(hud_->group1->activeSelf());
    EXPECT_FALSE(hud_->group2->activeSelf());
    EXPECT_EQ(game::GameData::Level, 1);
}

TEST_F(ScreenScenarioTest, TheBotsSteeringFingerRestsOnTheRoadNotOnAButton) {
    Boot(1);
    StartFromLobby(false);
    // The point is written out here and not read from the bot: if the bot's steering position
    // moves, this has to move with it.
    const glm::vec2 finger{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.3f};
    // A button may be hit through a child such as its label, so every ancestor of the hit object
    // is checked too. A ray that hits nothing skips the loop and passes.
    for (const engine::GameObject* hit = engine::RaycastUi(finger); hit;
         hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr) {
        EXPECT_EQ(hit->GetComponent<engine::Button>(), nullptr) << hit->name();
    }
}

TEST_F(ScreenScenarioTest, TheInfinityButtonLeadsToAnInfinityRunAndItsEndScreen) {
    Boot(3);
    StartFromLobby(true);
    EXPECT_TRUE(game::GameManager::Instance().isInfinity);
    // Three seconds of running let the clock on the end screen get past 00:00.
    Seconds(3.0);
    EXPECT_TRUE(game::GameManager::Instance().isInfinity);
    SawsAhead();
    Until("InfinityFailPanel", 20.0);
    auto* end = Top<game::InfinityFailPanel>();
    ASSERT_NE(end, nullptr);
    // An infinity run ends in gameWin even though the squad was destroyed by the saws, while an
    // ordinary defeat ends in gameOver.
    EXPECT_EQ(State(), GameState::gameWin);
    // Five characters fit a time written like 00:03.
    EXPECT_EQ(end->m_Txt_time->text().size(), 5u);
    EXPECT_NE(end->m_Txt_time->text(), "00:00");

    // Setting the level gold by hand makes the offer predictable: with a whole rate it must be a
    // multiple of 70, however far the squad got. Half a second follows before the tap.
    game::GameData::LevelGold = 70;
    Seconds(0.5);
    const int before = game::GameData::Gold();
    Tap(end->m_Btn_ad.Get());
    // The offer stops following the needle once taken.
    const int shown = std::stoi(end->m_Txt_adCoin->text());
    EXPECT_EQ(shown % 70, 0);
    UntilLobby();
    Seconds(1.0);
    EXPECT_EQ(game::GameData::Gold(), before + 3 * shown);
}

TEST_F(ScreenScenarioTest, AnUpgradeWithoutEnoughGoldComesAfterTheAdvertisedVideo) {
    platform::AdSettings ads;
    ads.loadDelaySeconds = 0.2f;
    ads.videoSeconds = 1.f;
    // The ad settings go in before Boot, and developer mode is off there, because with it on the
    // advertisement would pay at once and no video would show.
    platform::AdConfig::Configure(ads);
    Boot(1, 0, false);
    Seconds(0.5);  // the first video has loaded
    Tap(hud_->m_Btn_powerup.Get());
    const engine::Transform* front = game::UIPanelManager::GetFrontTranform();
    const engine::Transform* video = front->Find("SimulatedAd");
    ASSERT_NE(video, nullptr) << "the video covers the screen";
    EXPECT_EQ(game::GameData::PowerLv, 0) << "nothing before the video has played";
    // The video lasts 1 second, so after 1.2 the close button is expected.
    Seconds(1.2);
    const engine::Transform* close = front->Find("SimulatedAd/Close");
    ASSERT_NE(close, nullptr);
    Tap(close->gameObject().GetComponent<engine::Button>());
    Seconds(0.2);
    EXPECT_EQ(front->Find("SimulatedAd"), nullptr);
    EXPECT_EQ(game::GameData::PowerLv, 1);
    EXPECT_EQ(game::GameData::Gold(), 0);
    // The advertisement stands in once: without gold the next press buys nothing.
    Tap(hud_->m_Btn_powerup.Get());
    // This is longer than a 0.2 second load and a 1 second video together, so a second
    // advertisement would have had time to come up.
    Seconds(1.5);
    EXPECT_EQ(front->Find("SimulatedAd"), nullptr);
    EXPECT_EQ(game::GameData::PowerLv, 1);
}

TEST_F(ScreenScenarioTest, APlayedGameCompletesTheQuestWhichIsClaimedForTwoHundredGold) {
    Boot(1);
    // These are preconditions: on a fresh save the first quest asks for one played game and has no
    // progress yet.
    ASSERT_EQ(game::GameData::curQuestProType, "PlayAGame");
    ASSERT_EQ(game::GameData::curQuestProTotal, 1);
    ASSERT_EQ(game::GameData::curQuestPro, 0);
    bot::Bot bot(1);
    for (int i = 0; i < 60 * 180 && !bot.finished(); ++i) {
        bot.BeforeFrame(*runtime_);
        Frame();
    }
    ASSERT_EQ(bot.result(), "win");
    EXPECT_EQ(game::GameData::curQuestPro, 1) << "the win screen reports the played game";
    auto* win = Top<game::WinPanel>();
    ASSERT_NE(win, nullptr);
    Seconds(3.0);  // until its back button shows
    Tap(win->m_Btn_back.Get());
    UntilLobby();
    Seconds(1.0);
    // Read only after a second in the lobby, so that gold from the run is not mistaken for part of
    // the 200.
    const int before = game::GameData::Gold();
    ASSERT_TRUE(hud_->m_Img_getEff->gameObject().activeSelf()) << "the claim is offered";
    Tap(hud_->m_Btn_questBg.Get());
    Seconds(2.0);
    EXPECT_EQ(game::GameData::Gold(), before + 200);
    EXPECT_EQ(game::GameData::curQuestNum, 1);
    EXPECT_NE(game::GameData::curQuestProType, "PlayAGame") << "a quest of another kind follows";
    EXPECT_EQ(hud_->m_Txt_questDes->text(), game::QuestManager::Instance().curDes);
    // A second tap claims nothing more.
    Tap(hud_->m_Btn_questBg.Get());
    Seconds(2.0);
    EXPECT_EQ(game::GameData::Gold(), before + 200);
}

}  // namespace screen_scenario_test
}  // namespace app
