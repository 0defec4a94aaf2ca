#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/App.h"
#include "app/sdl/SdlBackend.h"
#include "game/ui/UIPanelManager.h"

namespace app {
namespace {

class SdlAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "squadrun-sdl-XXXXXX");
        dir_ = mkdtemp(pattern.data());
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        game::UIPanelManager::ResetForTests();
        std::filesystem::remove_all(dir_);
        // Later tests in this process must not find the made-up driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    Options WindowOptions() const {
        Options options;
        options.frames = 10;
        options.dataDir = dir_;
        options.contentDir = DefaultContentDir();
        return options;
    }

    std::filesystem::path dir_;
};

TEST_F(SdlAppTest, WithoutHeadlessTheGameRunsInAWindow) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    if (!SdlBackend::Create({}, &error)) {
        GTEST_SKIP() << "no offscreen window on this machine: " << error;
    }
    App app(WindowOptions());
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(SdlAppTest, NoWindowMeansAFailedStartNotAHeadlessOne) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    App app(WindowOptions());
    EXPECT_EQ(app.Run(), 1);
}

}  // namespace
}  // namespace app
