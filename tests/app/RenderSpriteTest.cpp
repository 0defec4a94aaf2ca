/*
 * Draws sprites through the UI renderer and checks the pixels that come out. Each test writes a
 * small PNG into a temporary directory, puts images showing it into a UI scene and calls Render,
 * which turns the scene into a draw list and draws that into the GL context. Single pixels are
 * then read back, with y counted from the bottom.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "RenderGlContext.h"
#include "app/render/Png.h"
#include "app/render/UiRenderer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTestScene.h"

namespace app {
namespace render_sprite_test {

class RenderSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl_.ok()) {
            GTEST_SKIP() << "no OpenGL context here: " << gl_.error();
        }
        // mkdtemp overwrites the six X's in place, so it needs a modifiable string rather than a
        // literal.
        std::string pattern = std::filesystem::temp_directory_path() / "squadrun-sprite-XXXXXX";
        dir_ = mkdtemp(pattern.data());
        renderer_ = std::make_unique<UiRenderer>();
    }
    void TearDown() override {
        // TearDown runs even when SetUp has skipped; no directory was made then and the path is
        // still empty.
        if (!dir_.empty()) {
            std::filesystem::remove_all(dir_);
        }
    }

    // A sprite file whose top row is red and bottom row blue, `width` pixels wide.
    engine::Sprite WriteSprite(const char* name, int width) {
        RgbaImage image;
        image.size = {width, 2};
        for (int row = 0; row < 2; ++row) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t red = row == 0 ? 255 : 0;
                image.pixels.insert(image.pixels.end(),
                                    {red, 0, static_cast<std::uint8_t>(255 - red), 255});
            }
        }
        const std::filesystem::path file = dir_ / (std::string(name) + ".png");
        std::string error;
        EXPECT_TRUE(WritePng(file, image, error)) << error;
        return {std::string("UI/") + name, file, image.size};
    }

    void Render() {
        scene_.Step();
        std::vector<engine::UiDrawItem> items;
        engine::BuildUiDrawList(items);
        test::RenderGlContext::Clear();
        renderer_->Draw(items, glm::vec2(test::RenderGlContext::kSize));
    }

    // Declared first and so destroyed last: the renderer goes while the context still exists.
    test::RenderGlContext gl_;
    engine::test::UiScene scene_;
    std::filesystem::path dir_;
    std::unique_ptr<UiRenderer> renderer_;
};

TEST_F(RenderSpriteTest, SpriteIsDrawnUprightAndLoadedOncePerFile) {
    const engine::Sprite sprite = WriteSprite("Flag", 2);
    // 200x200 centred: y 540..740.
    scene_.AddImage("a", scene_.root(), {200, 200}).SetSprite(&sprite);
    scene_.AddImage("b", scene_.root(), {20, 20}, {300, 0}).SetSprite(&sprite);
    Render();

    // Both points lie 10 pixels inside the image's edges, far from y 640, where red meets blue.
    const auto top = test::RenderGlContext::Pixel(360, 730);
    const auto bottom = test::RenderGlContext::Pixel(360, 550);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[2], 255);
    // Two images show the sprite, yet its file has one entry.
    EXPECT_EQ(renderer_->sprites().size(), 1u);
}

TEST_F(RenderSpriteTest, PreservedAspectLeavesTheRestEmpty) {
    const engine::Sprite sprite = WriteSprite("Wide", 4);  // 2:1
    engine::Image& image = scene_.AddImage("wide", scene_.root(), {200, 200});
    image.SetSprite(&sprite);
    image.SetPreserveAspect(true);
    Render();

    // Drawn 200x100 in the middle: y 590..690.
    EXPECT_EQ(test::RenderGlContext::Pixel(360, 680)[0], 255);
    EXPECT_EQ(test::RenderGlContext::Pixel(360, 600)[2], 255);
    // y 720 is inside the image's 200x200 rectangle (540..740) but above the drawn band.
    const auto above = test::RenderGlContext::Pixel(360, 720);
    EXPECT_EQ(above[0] | above[1] | above[2], 0);
}

}  // namespace render_sprite_test
}  // namespace app
