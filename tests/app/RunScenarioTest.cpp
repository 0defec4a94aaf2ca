#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/bot/Bot.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "game/GameContent.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/flow/RunRecord.h"
#include "game/flow/RunStart.h"
#include "game/squad/PlayerController.h"
#include "game/track/ObsTool.h"
#include "game/track/RoadManager.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIPanelManager.h"
#include "support/TempDir.h"

namespace app {
namespace run_scenario_test {

using game::GameState;

std::string TopPanel() {
    const game::BasePanel* top = game::UIPanelManager::GetTopPanel();
    return top ? top->gameObject().name() : "";
}

// The real game headless, frame by frame: the play scene from a fresh save on a chosen level,
// with a bot that plays it unless a test steers for itself.
class RunScenarioTest : public testing::Test {
protected:
    void Boot(int level, std::uint64_t seed = 1, int speedLv = 0) {
        engine::Backend::SetCurrent(&backend_);
        engine::Random::InitState(seed);
        // The record outlives the game, as in a process that played before: these runs count
        // from nothing.
        game::RunRecord::Clear();
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->OpenStorage(dir_.path());
        engine::PlayerPrefs::SetInt("Level", level);
        engine::PlayerPrefs::SetInt("SpeedLv", speedLv);
        // The tutorial is done: these runs are about the road.
        engine::PlayerPrefs::SetInt("TutorialPro", 99);
        std::string error;
        ASSERT_TRUE(game::SetUpContent(DefaultContentDir(), tables_, &error)) << error;
        ASSERT_TRUE(game::StartGameScenes(*runtime_));
        // Until the lobby is up.
        for (int i = 0; i < 600 && TopPanel() != "GamePanel"; ++i) {
            Frame();
        }
        ASSERT_EQ(TopPanel(), "GamePanel");
        bot_ = std::make_unique<bot::Bot>(seed);
    }
    void TearDown() override {
        runtime_.reset();
        game::UIPanelManager::ResetForTests();
        game::GameTable::UseTables(nullptr);
        engine::Backend::SetCurrent(nullptr);
    }

    void Frame() {
        runtime_->Frame(engine::HeadlessBackend::kFrameDelta);
        ++frames_;
        // Looked up, not through Instance(), which would make one before the play scene does.
        const auto* manager = runtime_->FindObjectOfType<game::GameManager>();
        if (manager && (states_.empty() || states_.back() != manager->GameState)) {
            states_.push_back(manager->GameState);
        }
    }
    // Lets the bot play until it sees an end screen or the time runs out.
    void PlayWithBot(double seconds) {
        const int limit = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < limit && !bot_->finished(); ++i) {
            bot_->BeforeFrame(*runtime_);
            Frame();
        }
    }
    bool Saw(GameState state) const {
        return std::find(states_.begin(), states_.end(), state) != states_.end();
    }
    GameState State() const { return game::GameManager::Instance().GameState; }

    test_support::TempDir dir_;
    engine::HeadlessBackend backend_;
    std::unique_ptr<engine::Runtime> runtime_;
    game::Tables tables_;
    std::unique_ptr<bot::Bot> bot_;
    std::vector<GameState> states_;
    int frames_ = 0;
};

TEST_F(RunScenarioTest, AnOddLevelIsWonWhenTheMergedSoldierFallsInTheFinale) {
    Boot(1);
    PlayWithBot(180.0);
    EXPECT_EQ(bot_->result(), "win");
    EXPECT_TRUE(Saw(GameState::gameObsTime));
    EXPECT_FALSE(Saw(GameState::gameBossTime));
    EXPECT_EQ(TopPanel(), "WinPanel");
}

TEST_F(RunScenarioTest, AnOddLevelIsWonThroughTheObstacleFinaleAndTheMoneyWall) {
    Boot(1);
    for (int i = 0; i < 60 * 120 && State() != GameState::gameObsTime; ++i) {
        bot_->BeforeFrame(*runtime_);
        Frame();
    }
    ASSERT_EQ(State(), GameState::gameObsTime);
    // As if the squad had been strong enough to shoot every row of the finale down.
    std::vector<game::ObsTool*> walls;
    runtime_->FindObjectsOfType(walls);
    int rows = 0;
    for (game::ObsTool* wall : walls) {
        if (!wall->isMoney) {
            wall->gameObject().SetActive(false);
            ++rows;
        }
    }
    ASSERT_GT(rows, 0);
    const int goldBefore = game::GameData::Gold();
    PlayWithBot(120.0);
    EXPECT_EQ(bot_->result(), "win");
    EXPECT_TRUE(game::RoadManager::Instance().isEnd);  // the money wall stopped the road
    EXPECT_EQ(TopPanel(), "WinPanel");
    EXPECT_GE(game::GameData::Gold(), goldBefore + 300);  // the wall's two payouts of 150
}

TEST_F(RunScenarioTest, AnEvenLevelIsWonAgainstTheBoss) {
    Boot(2);
    PlayWithBot(180.0);
    EXPECT_EQ(bot_->result(), "win");
    EXPECT_TRUE(Saw(GameState::gameBossTime));
    EXPECT_FALSE(Saw(GameState::gameObsTime));
    EXPECT_EQ(game::RunRecord::bosses(), 1);
    EXPECT_LT(bot_->times().longestBossSeconds(), 30.0);
    EXPECT_EQ(TopPanel(), "WinPanel");
}

TEST_F(RunScenarioTest, ASquadSteeredIntoSawsIsLostAndTheFailScreenOpensTwoSecondsLater) {
    Boot(1);
    game::StartRun(false);
    // A row of saws right across the road, close ahead.
    const engine::Prefab* gear = engine::Resources::Load<engine::Prefab>("Track/Gear");
    ASSERT_NE(gear, nullptr);
    engine::Transform& road = game::RoadManager::Instance().transform();
    for (float x = -3.f; x <= 3.01f; x += 0.75f) {
        engine::GameObject& saw = engine::Instantiate(*gear, &road);
        saw.transform().SetPosition({x, 0.5f, 6.f});
    }
    std::optional<int> overAt;
    for (int i = 0; i < 60 * 20 && TopPanel() != "FailPanel"; ++i) {
        Frame();
        if (!overAt && State() == GameState::gameOver) {
            overAt = frames_;
        }
    }
    ASSERT_TRUE(overAt.has_value());
    ASSERT_EQ(TopPanel(), "FailPanel");
    EXPECT_NEAR(frames_ - *overAt, 120, 2);
    EXPECT_EQ(game::PlayerController::Instance()->playerTeamHp(), 0);
}

TEST_F(RunScenarioTest, AnInfinityRunPassesItsFirstBossAndRunsOnAfterTheSequence) {
    Boot(3);
    bot_ = std::make_unique<bot::Bot>(1, bot::BotPlan{.infinity = true});
    const int limit = 60 * 400;
    std::optional<int> killedAt;
    std::optional<int> resumedAt;
    for (int i = 0; i < limit && !bot_->finished() && !resumedAt; ++i) {
        bot_->BeforeFrame(*runtime_);
        Frame();
        if (!killedAt && game::RunRecord::bosses() > 0) {
            killedAt = frames_;
        }
        if (killedAt && State() == GameState::gameRunning) {
            resumedAt = frames_;
        }
    }
    ASSERT_TRUE(killedAt.has_value()) << "no infinity boss fell; result " << bot_->result();
    ASSERT_TRUE(resumedAt.has_value());
    EXPECT_NEAR((*resumedAt - *killedAt) / 60.0, 6.7, 0.05);
    EXPECT_TRUE(game::GameManager::Instance().isInfinity);
}

TEST_F(RunScenarioTest, AnEndlessRunEndsOrRunsOnWithShortBossFightsAndPaysGold) {
    // Fast shots reach the next boss section while one still stands far ahead on the road.
    Boot(1, 1, 10);
    bot_ = std::make_unique<bot::Bot>(1, bot::BotPlan{.infinity = true});
    PlayWithBot(1000.0);
    // It ends on the fail screen or is still going at the limit (perhaps in a boss fight): no
    // boss fight, the one in progress included, lasts 30 s.
    EXPECT_NE(bot_->result(), "win");
    EXPECT_GE(game::RunRecord::bosses(), 2);
    EXPECT_LT(bot_->times().longestBossSeconds(), 30.0);
    EXPECT_GT(bot_->goldGained(), 0);
    EXPECT_GT(game::RunRecord::figures(), 0);
}

ParseResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "squadrun");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

nlohmann::json BotReport(const std::filesystem::path& dir, const std::string& name) {
    const std::filesystem::path report = dir / (name + ".json");
    const ParseResult parsed =
        Parse({"--headless", "--bot", "--level", "3", "--seed", "7", "--data-dir",
               (dir / name).string(), "--report", report.string()});
    EXPECT_FALSE(parsed.exitCode);
    {
        App app(parsed.options);
        EXPECT_EQ(app.Run(), 0);
    }
    game::UIPanelManager::ResetForTests();
    std::ifstream in(report);
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    json.erase("wall_seconds");
    return json;
}

TEST(BotReplayTest, TheSameSeedGivesTheSameReport) {
    test_support::TempDir dir;
    const nlohmann::json first = BotReport(dir.path(), "first");
    const nlohmann::json second = BotReport(dir.path(), "second");
    ASSERT_TRUE(first.contains("result"));
    EXPECT_NE(first["result"], "none");
    EXPECT_EQ(first, second);
}

}  // namespace run_scenario_test
}  // namespace app
