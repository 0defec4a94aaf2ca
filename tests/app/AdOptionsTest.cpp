/*
 * Checks that the ad options are validated on the command line and arrive in the process-wide ad
 * settings. The boot test writes a settings file, parses a full set of options, runs a short
 * headless app and then reads the settings that the run left behind. It has to put those settings
 * back at the end, as they outlive the app.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/CommandLine.h"
#include "game/ui/UIPanelManager.h"
#include "platform/ads/AdSettings.h"
#include "support/TempDir.h"

namespace app {
namespace ad_options_test {

// Builds an argv whose first entry is the program name. The pointers lead into args, so they are
// taken only after the insert, which can move the strings.
ParseResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "squadrun");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(AdOptionsTest, BadValuesExitWithUsageStatus) {
    // Rates on either side of 0 to 1, negative times, text where a number belongs, and an unknown
    // failure word.
    const std::vector<std::vector<std::string>> bad = {
        {"--ad-fill-rate", "1.5"},   {"--ad-fill-rate", "-0.1"}, {"--ad-load-delay", "-1"},
        {"--ad-video-seconds", "x"}, {"--ad-close-after", "-2"}, {"--ad-fail", "sometimes"}};
    for (const auto& args : bad) {
        EXPECT_EQ(Parse(args).exitCode, 2) << args.front() << " " << args.back();
    }
}

TEST(AdOptionsTest, BootHandsTheOptionsAndTheSettingsFileKeyToTheAdNetwork) {
    test_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "settings.ini";
    // The key is given only here, so finding it later proves that the file was read. The temporary
    // stream closes at the end of the statement, before parsing starts.
    std::ofstream(file) << "ad-app-key = \"00112233445566778899aabbccddeeff\"\n";
    const std::pair<const char*, std::string> options[] = {
        {"--config", file.string()},
        {"--frames", "2"},
        {"--data-dir", dir.path().string()},
        {"--seed", "42"},
        {"--ad-app-id", "0123456789abcd"},
        {"--ad-reward-placement", "11111111111111"},
        {"--ad-inter-placement", "22222222222222"},
        {"--ad-banner-placement", "33333333333333"},
        {"--ad-scenario", "44444444444444"},
        {"--ad-load-delay", "0.25"},
        {"--ad-fill-rate", "0.5"},
        {"--ad-video-seconds", "4"},
        {"--ad-close-after", "1.5"},
        {"--ad-fail", "show"},
    };
    std::vector<std::string> args = {"--headless"};
    for (const auto& [name, value] : options) {
        args.insert(args.end(), {name, value});
    }
    const ParseResult parsed = Parse(args);
    ASSERT_FALSE(parsed.exitCode);
    {
        App app(parsed.options);
        EXPECT_EQ(app.Run(), 0);
    }
    // Runs after the app's scope has closed, so the panels are reset with no app alive.
    game::UIPanelManager::ResetForTests();
    const platform::AdSettings& ads = platform::AdConfig::settings();
    EXPECT_EQ(ads.appId, "0123456789abcd");
    EXPECT_EQ(ads.appKey, "00112233445566778899aabbccddeeff");
    EXPECT_EQ(ads.rewardedPlacement, "11111111111111");
    EXPECT_EQ(ads.interstitialPlacement, "22222222222222");
    EXPECT_EQ(ads.bannerPlacement, "33333333333333");
    EXPECT_EQ(ads.scenarioId, "44444444444444");
    EXPECT_FLOAT_EQ(ads.loadDelaySeconds, 0.25f);
    EXPECT_FLOAT_EQ(ads.fillRate, 0.5f);
    EXPECT_FLOAT_EQ(ads.videoSeconds, 4.f);
    EXPECT_FLOAT_EQ(ads.closeAfterSeconds, 1.5f);
    EXPECT_EQ(ads.forcedFailure, platform::AdForcedFailure::Show);
    // The ads have no seed option in this list; the value comes from the general --seed.
    EXPECT_EQ(ads.seed, 42u);
    // Puts the defaults back for the tests that follow in this process.
    platform::AdConfig::Configure({});
}

}  // namespace ad_options_test
}  // namespace app
