// Progress followed across a restart: each scenario plays, closes the program and starts it
// again on the same data folder, then looks at what the new run read back.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/bot/Bot.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveHealth.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/ui/GamePanel.h"
#include "game/ui/ResurrectionPanel.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WinPanel.h"
#include "platform/ads/AdSettings.h"
#include "tests/app/ScreenScenario.h"

namespace app {
namespace restart_scenario_test {

using game::GameData;
using game::GameState;
using test::Top;
using test::TopPanel;
using RestartScenarioTest = test::ScreenScenarioTest;

TEST_F(RestartScenarioTest, AWonLevelsGoldAndLevelAreThereAfterARestart) {
    Boot(1, 100);
    bot::Bot bot(1);
    for (int i = 0; i < 60 * 180 && !bot.finished(); ++i) {
        bot.BeforeFrame(*runtime_);
        Frame();
    }
    ASSERT_EQ(bot.result(), "win");
    ASSERT_NE(Top<game::WinPanel>(), nullptr);
    Seconds(2.0);  // the run's gold counts are done; the player quits on the win screen
    const int gold = GameData::Gold();
    EXPECT_GT(gold, 100);
    EXPECT_EQ(GameData::Level, 2);

    Restart();
    EXPECT_EQ(GameData::Level, 2);
    EXPECT_EQ(GameData::Gold(), gold);
    EXPECT_EQ(hud_->m_Txt_lv->text(), "关卡 2");
}

TEST_F(RestartScenarioTest, TheFailScreensGoldIsThereAfterARestart) {
    Boot(1, 700);
    StartFromLobby(false);
    SawsAhead();
    Until("FailPanel", 20.0);
    Seconds(1.0);
    const int gold = GameData::Gold();
    EXPECT_GE(gold, 700);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GameGold"), gold);

    Restart();
    EXPECT_EQ(GameData::Gold(), gold);
    EXPECT_EQ(GameData::Level, 1);
}

TEST_F(RestartScenarioTest, TheInfinityScreensGoldIsThereAfterARestart) {
    Boot(3, 300);
    StartFromLobby(true);
    Seconds(2.0);
    SawsAhead();
    Until("InfinityFailPanel", 20.0);
    Seconds(1.0);
    const int gold = GameData::Gold();
    EXPECT_GE(gold, 300);

    Restart();
    EXPECT_EQ(GameData::Gold(), gold);
    EXPECT_EQ(GameData::Level, 3) << "an infinity run does not raise the level";
}

// A fallen squad revived for gold on the revival screen, with enough gold and with too little.
class RestartAfterReviveTest : public test::ScreenScenarioTest,
                               public testing::WithParamInterface<int> {};

TEST_P(RestartAfterReviveTest, ARevivePaidWithGoldIsStoredAndOneWithoutEnoughCostsNothing) {
    Boot(2, GetParam());
    StartFromLobby(false);
    SawsAhead();
    for (int i = 0; i < 60 * 20 && State() != GameState::gameOver; ++i) {
        Frame();
    }
    ASSERT_EQ(State(), GameState::gameOver);
    auto* revive = dynamic_cast<game::ResurrectionPanel*>(game::UIPanelManager::PushPanel(
        game::UIPanelType::ResurrectionPanel, game::UIPanelLayer::Middle_1));
    ASSERT_NE(revive, nullptr);
    Frame();
    const int price = std::stoi(revive->m_Txt_goldNeed->text());
    ASSERT_GT(price, 10);
    ASSERT_LT(price, 5000);
    const int before = GameData::Gold();
    Tap(revive->m_Btn_buy.Get());
    const bool enough = before >= price;
    EXPECT_EQ(GameData::Gold(), enough ? before - price : before);
    EXPECT_EQ(State(), enough ? GameState::gameRunning : GameState::gameOver);

    Restart();
    EXPECT_EQ(GameData::Gold(), enough ? before - price : before);
}

INSTANTIATE_TEST_SUITE_P(Gold, RestartAfterReviveTest, testing::Values(5000, 10),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param >= 5000 ? "Enough" : "TooLittle";
                         });

TEST_F(RestartScenarioTest, AnUpgradePaidByTheSimulatedVideoKeepsItsLevelAfterARestart) {
    platform::AdSettings ads;
    ads.loadDelaySeconds = 0.2f;
    ads.videoSeconds = 1.f;
    platform::AdConfig::Configure(ads);
    Boot(1, 0, false);
    Seconds(0.5);  // the first video has loaded
    Tap(hud_->m_Btn_powerup.Get());
    Seconds(1.2);
    const engine::Transform* close =
        game::UIPanelManager::GetFrontTranform()->Find("SimulatedAd/Close");
    ASSERT_NE(close, nullptr);
    Tap(close->gameObject().GetComponent<engine::Button>());
    Seconds(0.2);
    ASSERT_EQ(GameData::PowerLv, 1);

    Restart();
    EXPECT_EQ(GameData::PowerLv, 1);
    EXPECT_EQ(GameData::Gold(), 0);
    Frame();
    EXPECT_EQ(hud_->m_Txt_powerlv->text(), "Lv.1");
    EXPECT_EQ(hud_->m_Txt_powerGold->text(), "400");
}

// A save that cannot be written (here a folder stands where the settings file goes) is shown
// on screen until a retry holds, and no progress is lost meanwhile.
TEST_F(RestartScenarioTest, AFailingSaveIsShownUntilARetryHolds) {
    Boot(1, 100);
    const engine::Transform* notice =
        game::UIPanelManager::GetFrontTranform()->Find("SaveFailedTips");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->gameObject().activeSelf());

    const std::filesystem::path prefs = dir_.path() / "prefs.xml";
    std::filesystem::remove(prefs);
    std::filesystem::create_directories(prefs / "in-the-way");
    GameData::SetGold(250);
    engine::PlayerPrefs::SetInt("GameGold", 250);
    // The settings are written half a second of real time after a change, then retried every
    // second.
    const auto realSeconds = [this](double seconds) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    realSeconds(0.8);
    EXPECT_TRUE(notice->gameObject().activeSelf()) << "the failed save is shown";
    EXPECT_TRUE(runtime_->saveHealth().Failing());
    EXPECT_EQ(GameData::Gold(), 250);

    std::filesystem::remove_all(prefs);
    realSeconds(1.5);
    EXPECT_FALSE(notice->gameObject().activeSelf()) << "the retry held";
    Restart();
    EXPECT_EQ(GameData::Gold(), 250);
}

}  // namespace restart_scenario_test
}  // namespace app
