#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <glm/vec3.hpp>

#include "app/App.h"
#include "app/render/Png.h"
#include "app/render/TextRenderer.h"
#include "app/sdl/SdlBackend.h"
#include "game/ui/UIPanelManager.h"

namespace app {
namespace sdl_app_test {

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

    // A player past the tutorial: the lobby as it shows without the tutorial's mask over it.
    void WritePastTheTutorial() const {
        std::ofstream(dir_ / "prefs.xml")
            << "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n"
               "<map>\n    <int name=\"TutorialPro\" value=\"99\" />\n</map>\n";
    }

    std::filesystem::path dir_;
};

// Pixel at a point of the logical 720x1280 screen, measured from the top-left.
glm::ivec3 PixelAt(const RgbaImage& image, float x, float yFromTop) {
    const int px = static_cast<int>(x / 720.f * static_cast<float>(image.size.x));
    const int py = static_cast<int>(yFromTop / 1280.f * static_cast<float>(image.size.y));
    const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(image.size.x) +
                           static_cast<std::size_t>(px)) *
                          4;
    return glm::ivec3(image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]);
}

TEST_F(SdlAppTest, WithoutHeadlessTheGameRunsInAWindow) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    if (!SdlBackend::Create({}, &error)) {
        GTEST_SKIP() << "no offscreen window on this machine: " << error;
    }
    App app(WindowOptions());
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(SdlAppTest, TheLobbyIsDrawnWhereItsScreenTemplatePutsIt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    if (!SdlBackend::Create({}, &error)) {
        GTEST_SKIP() << "no offscreen window on this machine: " << error;
    }
    const std::vector<std::filesystem::path> fonts = DefaultFontFiles();
    if (std::none_of(fonts.begin(), fonts.end(),
                     [](const auto& font) { return std::filesystem::is_regular_file(font); })) {
        GTEST_SKIP() << "the CJK system font is not installed, so no text can be drawn";
    }
    Options options = WindowOptions();
    options.screenshot = dir_ / "lobby.png";
    WritePastTheTutorial();
    {
        App app(options);
        ASSERT_EQ(app.Run(), 0);
    }
    RgbaImage image;
    ASSERT_TRUE(ReadPng(options.screenshot, image, error)) << error;
    ASSERT_GT(image.size.x, 0);
    const glm::ivec3 coin = PixelAt(image, 60.f, 55.f);  // the HUD's gold icon
    EXPECT_GT(coin.x, 200);
    EXPECT_GT(coin.y, 150);
    EXPECT_LT(coin.z, 100);
    // The gold count's white digits just right of the icon.
    bool digit = false;
    for (float x = 85.f; x < 160.f && !digit; x += 1.f) {
        for (float y = 45.f; y < 75.f && !digit; y += 1.f) {
            const glm::ivec3 p = PixelAt(image, x, y);
            digit = p.x > 230 && p.y > 230 && p.z > 230;
        }
    }
    EXPECT_TRUE(digit) << "no gold count beside the gold icon";
    // The orange play button across the lower middle, its label's white glyphs in it.
    const glm::ivec3 play = PixelAt(image, 200.f, 880.f);
    EXPECT_GT(play.x, 200);
    EXPECT_GT(play.y, 100);
    EXPECT_LT(play.z, 80);
    bool label = false;
    for (float x = 260.f; x < 460.f && !label; x += 1.f) {
        const glm::ivec3 p = PixelAt(image, x, 880.f);
        label = p.x > 230 && p.y > 230 && p.z > 230;
    }
    EXPECT_TRUE(label) << "no label on the play button";
    // The road the squad waits on, grey under the open middle of the screen.
    const glm::ivec3 road = PixelAt(image, 500.f, 600.f);
    EXPECT_NEAR(road.x, road.z, 40);
    EXPECT_LT(road.x, 170);
    // The level label's white glyphs somewhere across its row.
    bool glyph = false;
    for (float x = 260.f; x < 460.f && !glyph; x += 1.f) {
        const glm::ivec3 p = PixelAt(image, x, 128.f);
        glyph = p.x > 230 && p.y > 230 && p.z > 230;
    }
    EXPECT_TRUE(glyph) << "no text where the level label is";
}

// Start-up timing in a window: the run ends with the first frame showing the lobby, and the
// screenshot shows that frame (the orange play button across the lower middle).
TEST_F(SdlAppTest, UntilLobbyScreenshotsTheFirstLobbyFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    if (!SdlBackend::Create({}, &error)) {
        GTEST_SKIP() << "no offscreen window on this machine: " << error;
    }
    Options options = WindowOptions();
    options.frames.reset();
    options.untilLobby = true;
    options.screenshot = dir_ / "lobby.png";
    WritePastTheTutorial();
    {
        App app(options);
        ASSERT_EQ(app.Run(), 0);
    }
    RgbaImage image;
    ASSERT_TRUE(ReadPng(options.screenshot, image, error)) << error;
    ASSERT_GT(image.size.x, 0);
    const glm::ivec3 play = PixelAt(image, 200.f, 880.f);
    EXPECT_GT(play.x, 200);
    EXPECT_GT(play.y, 100);
    EXPECT_LT(play.z, 80);
}

// The first frames only carry the lobby's loading forward and are not drawn while the renderer
// is still being made; a run that ends on one still screenshots it: the sky over the empty
// scene, with the black bars beside it.
TEST_F(SdlAppTest, AScreenshotOfAFrameLeftUndrawnDuringTheStartStillShowsIt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    if (!SdlBackend::Create({}, &error)) {
        GTEST_SKIP() << "no offscreen window on this machine: " << error;
    }
    Options options = WindowOptions();
    options.frames = 1;
    options.screenshot = dir_ / "first.png";
    {
        App app(options);
        ASSERT_EQ(app.Run(), 0);
    }
    RgbaImage image;
    ASSERT_TRUE(ReadPng(options.screenshot, image, error)) << error;
    ASSERT_GT(image.size.x, 0);
    const glm::ivec3 sky = PixelAt(image, 360.f, 640.f);
    EXPECT_NEAR(sky.x, 92, 2);
    EXPECT_NEAR(sky.y, 158, 2);
    EXPECT_NEAR(sky.z, 219, 2);
}

TEST_F(SdlAppTest, NoWindowMeansAFailedStartNotAHeadlessOne) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    App app(WindowOptions());
    EXPECT_EQ(app.Run(), 1);
}

}  // namespace sdl_app_test
}  // namespace app
