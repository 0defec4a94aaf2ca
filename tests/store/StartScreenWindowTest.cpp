/*
 * Runs the whole program twice for 90 frames, once per compliance code, and judges the result by
 * one pixel of the screenshot it leaves. Both runs share one store server but use a fresh data
 * folder, and global state is reset between them.
 */
#include <cstdlib>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "app/App.h"
#include "app/render/Png.h"
#include "app/sdl/SdlBackend.h"
#include "game/ui/UIPanelManager.h"
#include "platform/store/StoreSettings.h"
#include "store/StoreTestSupport.h"

namespace store_test {
namespace start_screen_window_test {

// The start screen in a real (offscreen) window against the store server: the compliance
// answer decides what is drawn where the start button sits.
TEST(StartScreenWindowTest, TheComplianceAnswerDecidesWhetherTheStartButtonIsDrawn) {
    // SDL reads these when it starts, so they have to be set before the first backend is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    if (!app::SdlBackend::Create({}, &error)) {
        GTEST_SKIP() << "no offscreen window on this machine: " << error;
    }
    TestStore store;
    for (const int code : {500, 1000}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(store.database().SetComplianceCode(kAccount, code));
        test_support::TempDir data;
        const platform::StoreSettings settings = store.Settings();
        app::Options options;
        options.frames = 90;
        options.dataDir = data.path();
        options.contentDir = engine::SourceTree() / "content";
        options.screenshot = data.path() / "start.png";
        options.storeServer = settings.serverUrl;
        options.storeClientId = settings.clientId;
        options.storeClientToken = settings.clientToken;
        options.storeCaFile = settings.caFile;
        options.storeAccount = settings.account;
        options.storePassword = settings.password;
        {
            app::App program(options);
            ASSERT_EQ(program.Run(), 0);
        }
        game::UIPanelManager::ResetForTests();
        platform::StoreConfig::Configure({});

        app::RgbaImage image;
        ASSERT_TRUE(app::ReadPng(options.screenshot, image, error)) << error;
        // The start button's face, a little left of its label, in the logical 720x1280 screen.
        const int px = static_cast<int>(200.f / 720.f * static_cast<float>(image.size.x));
        const int py = static_cast<int>(1080.f / 1280.f * static_cast<float>(image.size.y));
        // Rows lie one after another with four bytes per pixel, so at 720x1280 the index is (1080
        // * 720 + 200) * 4 = 3111200.
        const std::size_t i =
            (static_cast<std::size_t>(py) * static_cast<std::size_t>(image.size.x) +
             static_cast<std::size_t>(px)) *
            4;
        const glm::ivec3 pixel(image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]);
        // Bounds instead of an exact colour leave room for small differences in drawing.
        const bool orange = pixel.x > 200 && pixel.y > 90 && pixel.z < 80;
        EXPECT_EQ(orange, code == 500) << pixel.x << "," << pixel.y << "," << pixel.z;
    }
}

}  // namespace start_screen_window_test
}  // namespace store_test
