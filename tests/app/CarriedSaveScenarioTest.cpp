#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "tests/app/ProgramRun.h"

namespace app {
namespace carried_save_scenario_test {

using test::Program;
using test_support::TempDir;

// One bot run of the game on `data`, as a separate program; its report.
nlohmann::json PlayOnSave(const std::filesystem::path& data, const std::filesystem::path& report,
                          std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--bot",       "--seed",   "1",
                                  "--data-dir", data.string(), "--report", report.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    Program program(args);
    EXPECT_EQ(program.WaitFor(std::chrono::minutes{2}), 0);
    return test::ReadReport(report);
}

// The second level played on the save the first left behind: the tutorial's lobby steps (quest,
// power upgrade, the upgrade's advertisement) and its in-run boost steps (magnet, double power,
// treasure) all come up in this run, and the bot goes through each to the run's end.
class CarriedSaveScenarioTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(CarriedSaveScenarioTest, TheSecondLevelReachesAResultOnTheSaveTheFirstLeft) {
    const TempDir dir;
    const std::filesystem::path data = dir.path() / "save";
    const nlohmann::json first = PlayOnSave(data, dir.path() / "r1.json", {"--level", "1"});
    ASSERT_EQ(first["result"], "win");

    const nlohmann::json second = PlayOnSave(data, dir.path() / "r2.json", GetParam());
    EXPECT_EQ(second["level"], 2);
    EXPECT_NE(second["result"], "none") << second.dump(2);
    EXPECT_NE(second["top_panel"], "TutorialPanel");
    EXPECT_GT(second["run_seconds"].get<double>(), 5.0);
}

INSTANTIATE_TEST_SUITE_P(Saves, CarriedSaveScenarioTest,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"--power-lv", "1"},
                                           std::vector<std::string>{"--bot-upgrades"}));

}  // namespace carried_save_scenario_test
}  // namespace app
