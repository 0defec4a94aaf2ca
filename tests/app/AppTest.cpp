/*
 * Tests the command line and whole headless runs of the app inside the test process. Most cases
 * parse real arguments, run an app on a fresh temporary directory and compare the JSON report,
 * taken from its file or straight from the app. The app lives in an inner scope in those runs, and
 * the panel manager, which is shared by the process, is reset after it is gone so that the next
 * run starts clean.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/CommandLine.h"
#include "game/ui/UIPanelManager.h"
#include "support/TempDir.h"

namespace app {
namespace app_test {

using test_support::TempDir;

// The argv entries point into args, so the vector must not change once they are collected.
ParseResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "squadrun");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, BadArgumentsExitWithUsageStatus) {
    // An unknown option, a frame count of zero, a value that is no number, a negative level and a
    // stray word.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--frames", "0"}, {"--frames", "x"}, {"--level", "-1"}, {"extra"}};
    for (const auto& args : bad) {
        EXPECT_EQ(Parse(args).exitCode, 2) << args.front();
    }
    // Asking for help also ends the program, but with success instead of the usage status 2.
    EXPECT_EQ(Parse({"--help"}).exitCode, 0);
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied before setenv runs, which may invalidate the pointer getenv returned.
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was set but empty is restored as empty; one that did not exist is
        // removed again.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time when it is destroyed.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(CommandLineTest, OptionsAndDefaults) {
    // Declared first so that it is destroyed last, after both variables have stopped pointing into
    // it.
    const TempDir home;
    const ScopedEnv data("XDG_DATA_HOME", (home.path() / "data").string());
    const ScopedEnv config("XDG_CONFIG_HOME", (home.path() / "config").string());
    const ParseResult parsed =
        Parse({"--headless", "--frames", "5", "--level", "4", "--seed", "9", "--dev"});
    ASSERT_FALSE(parsed.exitCode);
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.frames, 5);
    EXPECT_EQ(parsed.options.level, 4);
    EXPECT_EQ(parsed.options.seed, 9u);
    EXPECT_TRUE(parsed.options.dev);
    // No --data-dir was given, so this is the default: the program's own directory under
    // XDG_DATA_HOME.
    EXPECT_EQ(parsed.options.dataDir, home.path() / "data" / "squadrun");
    // Also a default, and it must exist on the machine that runs the test.
    EXPECT_TRUE(std::filesystem::is_directory(parsed.options.contentDir));
}

TEST(AppTest, HeadlessBootReachesTheLobbyAndKeepsSettings) {
    TempDir dir;
    const ParseResult parsed =
        Parse({"--headless", "--frames", "120", "--level", "3", "--data-dir", dir.path().string(),
               "--report", (dir.path() / "report.json").string()});
    ASSERT_FALSE(parsed.exitCode);
    {
        App app(parsed.options);
        EXPECT_EQ(app.Run(), 0);
    }
    // The report and the preferences are files, so they can still be read once the app is gone.
    game::UIPanelManager::ResetForTests();
    std::ifstream in(dir.path() / "report.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    EXPECT_EQ(report["state"], "gameReady");
    // A fresh save: the tutorial's first step stands over the lobby.
    EXPECT_EQ(report["top_panel"], "TutorialPanel");
    EXPECT_EQ(report["level"], 3);
    EXPECT_EQ(report["frames"], 120);
    // 120 frames make 2 seconds: a headless frame advances the game by 1/60 second, whatever time
    // it really takes.
    EXPECT_NEAR(report["sim_seconds"].get<double>(), 2.0, 1e-3);

    std::ifstream prefs(dir.path() / "prefs.xml");
    const std::string text((std::istreambuf_iterator<char>(prefs)), {});
    // The level given on the command line must also have reached the stored preferences.
    EXPECT_NE(text.find("<int name=\"Level\" value=\"3\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("LastLoginTime"), std::string::npos);
}

// Start-up timing: the run ends with the first frame that shows the lobby, and the report says
// which frame that was; a frame limit still ends a run that never gets there.
TEST(AppTest, UntilLobbyEndsWithTheFirstLobbyFrame) {
    struct Case {
        std::vector<std::string> args;
        bool untilLobby;
        int frames;  // 0: the lobby frame
    };
    // The first run has no frame limit and ends only by reaching the lobby. The second is cut off
    // before it, and the third runs on past it.
    const std::vector<Case> cases = {
        {{"--until-lobby"}, true, 0},
        {{"--until-lobby", "--frames", "1"}, true, 1},
        {{"--frames", "30"}, false, 30},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> args = {"--headless", "--data-dir", dir.path().string(),
                                         "--report", (dir.path() / "report.json").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ParseResult parsed = Parse(args);
        ASSERT_FALSE(parsed.exitCode);
        EXPECT_EQ(parsed.options.untilLobby, c.untilLobby);
        {
            App app(parsed.options);
            EXPECT_EQ(app.Run(), 0);
        }
        game::UIPanelManager::ResetForTests();
        std::ifstream in(dir.path() / "report.json");
        const nlohmann::json report = nlohmann::json::parse(in);
        const int lobbyFrame = report["lobby_frame"].get<int>();
        const int frames = report["frames"].get<int>();
        // Names the case by its last argument in the failure messages below.
        SCOPED_TRACE(args.back());
        if (c.frames == 1) {
            // Zero means that the lobby was never shown; the frame limit of 1 ended the run first.
            EXPECT_EQ(lobbyFrame, 0);
            EXPECT_EQ(frames, 1);
            continue;
        }
        // Boot, then the play scene: the lobby comes a few frames in, not at once.
        EXPECT_GT(lobbyFrame, 1);
        // Below 30, so the third case is sure to pass the lobby within its own limit.
        EXPECT_LT(lobbyFrame, 30);
        // Frames count from 1, so a run that ends on the lobby frame has as many frames as that
        // frame's number. The 30-frame run still reports its lobby frame but does not stop there.
        EXPECT_EQ(frames, c.frames == 0 ? lobbyFrame : c.frames);
    }
}

TEST(AppTest, TheStartScreenComesFirstWhenAStoreServerIsSetOrAsked) {
    struct Case {
        std::vector<std::string> args;
        const char* state;
    };
    // A server address alone brings up the start screen, where the state is still "none". An
    // explicit --start-screen wins in both directions: "lobby" skips it despite the server,
    // "store" shows it without one.
    const Case cases[] = {
        {{}, "gameReady"},
        {{"--store-server", "https://127.0.0.1:9"}, "none"},
        {{"--store-server", "https://127.0.0.1:9", "--start-screen", "lobby"}, "gameReady"},
        {{"--start-screen", "store"}, "none"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> args = {"--headless",
                                         "--frames",
                                         "60",
                                         "--data-dir",
                                         dir.path().string(),
                                         "--report",
                                         (dir.path() / "report.json").string()};
        // The case's own options follow the common ones, so an empty list runs the plain defaults.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ParseResult parsed = Parse(args);
        ASSERT_FALSE(parsed.exitCode);
        {
            App app(parsed.options);
            EXPECT_EQ(app.Run(), 0);
        }
        game::UIPanelManager::ResetForTests();
        std::ifstream in(dir.path() / "report.json");
        EXPECT_EQ(nlohmann::json::parse(in)["state"], c.state) << testing::PrintToString(c.args);
    }
}

// The tutorial step stored before boot: a fresh save's first step stands over the lobby, a run's
// step or the tutorial done leave it free; a step past the table is the tutorial done.
TEST(AppTest, TheTutorialStepOptionIsStoredBeforeBoot) {
    struct Case {
        std::vector<std::string> args;
        int step;
        const char* topPanel;
    };
    // Without the option a fresh save stands at step 1. Step 99 is expected back as 8, the same as
    // the finished tutorial.
    const Case cases[] = {
        {{}, 1, "TutorialPanel"},
        {{"--tutorial-step", "2"}, 2, "GamePanel"},
        {{"--tutorial-step", "8"}, 8, "GamePanel"},
        {{"--tutorial-step", "99"}, 8, "GamePanel"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> args = {"--headless", "--frames", "30", "--data-dir",
                                         dir.path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ParseResult parsed = Parse(args);
        ASSERT_FALSE(parsed.exitCode);
        {
            App app(parsed.options);
            // Drives the app by hand in place of Run, so the report can be read from the live app
            // without a file. Boot has to succeed before the first Step.
            ASSERT_TRUE(app.Boot());
            while (app.Step()) {
            }
            const nlohmann::json report = nlohmann::json::parse(app.Report());
            EXPECT_EQ(report["tutorial_step"], c.step) << testing::PrintToString(c.args);
            EXPECT_EQ(report["top_panel"], c.topPanel) << testing::PrintToString(c.args);
        }
        game::UIPanelManager::ResetForTests();
    }
}

// Where the final save goes on to another storage (a browser copies it into IndexedDB), a copy
// that fails fails the final save, in the report as a failed write does.
TEST(AppTest, AFailedCopyOfTheFinalSaveFailsIt) {
    // The successful copy is run too, to show that confirming it leaves the result alone.
    for (const bool copied : {true, false}) {
        TempDir dir;
        const ParseResult parsed =
            Parse({"--headless", "--frames", "5", "--data-dir", dir.path().string()});
        ASSERT_FALSE(parsed.exitCode);
        {
            App app(parsed.options);
            ASSERT_TRUE(app.Boot());
            while (app.Step()) {
            }
            EXPECT_EQ(app.Finish(), 0);
            // Finish has written the save itself by now, so it counts as saved until the copy's
            // outcome is known.
            EXPECT_EQ(nlohmann::json::parse(app.Report())["saved"], true);
            // Comes after Finish, since it can only revise a result that is already there.
            app.ConfirmFinalSave(copied);
            EXPECT_EQ(nlohmann::json::parse(app.Report())["saved"], copied);
        }
        game::UIPanelManager::ResetForTests();
    }
}

TEST(AppTest, UnusableContentStopsStartUp) {
    TempDir dir;
    // The directory exists but is empty, so it is the missing content that stops the start, not a
    // bad path.
    std::filesystem::create_directories(dir.path() / "content");
    const ParseResult parsed =
        Parse({"--headless", "--frames", "5", "--data-dir", dir.path().string(), "--content-dir",
               (dir.path() / "content").string()});
    ASSERT_FALSE(parsed.exitCode);
    App app(parsed.options);
    EXPECT_EQ(app.Run(), 1);
}

}  // namespace app_test
}  // namespace app

namespace app {
namespace app_test {

TEST(CommandLineTest, SettingsFileSetsOptionsAndTheCommandLineWins) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "settings.ini";
    // The stream closes at the end of the statement, so the file is complete when Parse opens it.
    std::ofstream(file) << "time-server = \"127.0.0.1:12345\"\nlevel = 6\n";
    const ParseResult parsed = Parse({"--config", file.string(), "--level", "2"});
    ASSERT_FALSE(parsed.exitCode);
    // Set only in the file, and expected without the quotes it has there.
    EXPECT_EQ(parsed.options.timeServer, "127.0.0.1:12345");
    // Set in both places, 6 in the file and 2 in the arguments.
    EXPECT_EQ(parsed.options.level, 2);
}

}  // namespace app_test
}  // namespace app
