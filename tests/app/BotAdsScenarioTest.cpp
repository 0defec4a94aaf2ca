#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "tests/app/ProgramRun.h"

namespace app {
namespace bot_ads_scenario_test {

using test::Program;
using test_support::TempDir;

// One bot run of `level` on `data` that buys upgrades, as a separate program; its report.
nlohmann::json Play(const std::filesystem::path& data, const std::filesystem::path& report,
                    int level, bool ads) {
    std::vector<std::string> args{"--headless",
                                  "--bot",
                                  "--bot-upgrades",
                                  "--seed",
                                  "3",
                                  "--data-dir",
                                  data.string(),
                                  "--level",
                                  std::to_string(level),
                                  "--report",
                                  report.string()};
    if (ads) {
        args.emplace_back("--bot-ads");
    }
    Program program(args);
    EXPECT_EQ(program.WaitFor(std::chrono::minutes{2}), 0);
    return test::ReadReport(report);
}

int Upgrades(const nlohmann::json& report) {
    const nlohmann::json& owned = report["upgrades"];
    return owned["power"].get<int>() + owned["speed"].get<int>() + owned["soldier"].get<int>();
}

// Level 3 on the save levels 1 and 2 left (the tutorial done, gold for one upgrade at most),
// played once by a player who skips the videos and once by one who takes them.
TEST(BotAdsScenarioTest, ThePlayerWhoTakesTheVideosGetsTheUpgradesAndTheWinBonus) {
    const TempDir dir;
    const std::filesystem::path save = dir.path() / "save";
    for (const int level : {1, 2}) {
        const nlohmann::json played =
            Play(save, dir.path() / ("r" + std::to_string(level) + ".json"), level, false);
        ASSERT_EQ(played["result"], "win") << played.dump(2);
    }
    const std::filesystem::path withAds = dir.path() / "with-ads";
    std::filesystem::copy(save, withAds, std::filesystem::copy_options::recursive);

    const nlohmann::json plain = Play(save, dir.path() / "plain.json", 3, false);
    const nlohmann::json watched = Play(withAds, dir.path() / "ads.json", 3, true);
    ASSERT_EQ(plain["result"], "win") << plain.dump(2);
    ASSERT_EQ(watched["result"], "win") << watched.dump(2);
    EXPECT_EQ(plain["ad_offers"], 0);

    // Power, fire rate and soldiers, one video each, beside what the gold bought; then the
    // skin trial and the win screen's bonus.
    EXPECT_EQ(Upgrades(watched), Upgrades(plain) + 3) << watched.dump(2);
    EXPECT_GE(watched["ad_offers"].get<int>(), 4);
    // The win bonus is at least three times the level's gold, and counted while its coins fly.
    EXPECT_GE(watched["gold_gained"].get<int>(), plain["gold_gained"].get<int>() + 3 * 3 * 35);
}

}  // namespace bot_ads_scenario_test
}  // namespace app
