/*
 * Checks how an image is stored as a texture and how it looks when stretched on screen. The first
 * test uploads patterned images, reads the texture back from GL and compares the texels, including
 * the padding next to the image. The second goes the whole way: a PNG on disk, a sprite in a
 * scene, the draw list, the renderer, and then pixels of the drawn frame. Both need a GL context
 * and skip themselves without one.
 */
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "RenderGlContext.h"
#include "app/render/GlTexture.h"
#include "app/render/Png.h"
#include "app/render/UiRenderer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTestScene.h"

namespace app {
namespace render_texture_test {

// Each pixel says where it is: red its column, green its row.
std::vector<std::uint8_t> Positions(glm::ivec2 size) {
    // Pixels go in row by row, four bytes each. A coordinate fits its byte as long as the sides
    // stay within 256; the largest used here is 65.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 128, 255});
        }
    }
    return rgba;
}

TEST(RenderTextureTest, StoredAtPowerOfTwoSidesWithTheEdgesRepeatedOncePastTheImage) {
    // Declared before the textures so that the context outlives them.
    const test::RenderGlContext gl;
    if (!gl.ok()) {
        GTEST_SKIP() << "no OpenGL context here: " << gl.error();
    }
    struct Case {
        glm::ivec2 size;
        glm::ivec2 stored;
    };
    // Each side is rounded up by itself: 65x2 becomes 128x2. A side that is already a power of two
    // stays and gets no padding.
    const Case cases[] = {{{1, 1}, {1, 1}},
                          {{3, 5}, {4, 8}},
                          {{64, 64}, {64, 64}},
                          {{65, 2}, {128, 2}},
                          {{2, 33}, {2, 64}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.x << "x" << c.size.y);
        const std::vector<std::uint8_t> image = Positions(c.size);
        const GlTexture texture(c.size, image.data(), c.size.x);
        EXPECT_EQ(texture.size(), c.size);
        EXPECT_EQ(texture.storedSize(), c.stored);
        // Exact comparison is fine here: dividing these small sizes by a power of two loses
        // nothing, as in 3 / 4 and 5 / 8.
        EXPECT_EQ(texture.uvScale(), glm::vec2(c.size) / glm::vec2(c.stored));

        std::vector<std::uint8_t> stored(static_cast<std::size_t>(c.stored.x * c.stored.y) * 4);
        glBindTexture(GL_TEXTURE_2D, texture.id());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, stored.data());
        // The image in the corner, then one column and one row repeating its far edges.
        for (int y = 0; y < std::min(c.size.y + 1, c.stored.y); ++y) {
            for (int x = 0; x < std::min(c.size.x + 1, c.stored.x); ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * c.stored.x + x) * 4;
                // For 3x5 stored as 4x8, x runs to 3 and y to 5, and texel (3, 5) must repeat (2,
                // 4). Rows 6 and 7 are not looked at.
                EXPECT_EQ(stored[at], std::min(x, c.size.x - 1)) << "at " << x << "," << y;
                EXPECT_EQ(stored[at + 1], std::min(y, c.size.y - 1)) << "at " << x << "," << y;
            }
        }
    }
}

class RenderTextureDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl_.ok()) {
            GTEST_SKIP() << "no OpenGL context here: " << gl_.error();
        }
        std::string pattern = std::filesystem::temp_directory_path() / "squadrun-texture-XXXXXX";
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // writable buffer.
        dir_ = mkdtemp(pattern.data());
        renderer_ = std::make_unique<UiRenderer>();
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, when no folder was made and dir_ is still
        // empty.
        if (!dir_.empty()) {
            std::filesystem::remove_all(dir_);
        }
    }

    // First member, so it is destroyed last, after the renderer that uses its context.
    test::RenderGlContext gl_;
    engine::test::UiScene scene_;
    std::filesystem::path dir_;
    std::unique_ptr<UiRenderer> renderer_;
};

TEST_F(RenderTextureDrawTest, AStretchedImageShowsItsOwnTexelsOutToItsEdges) {
    // Three texels, red, blue, green: stored four wide, the image takes three quarters.
    RgbaImage image;
    image.size = {3, 1};
    image.pixels = {255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255};
    const std::filesystem::path file = dir_ / "Bands.png";
    std::string error;
    ASSERT_TRUE(WritePng(file, image, error)) << error;
    const engine::Sprite sprite{"UI/Bands", file, image.size};
    // 300x100 centred: x 210..510.
    scene_.AddImage("bands", scene_.root(), {300, 100}).SetSprite(&sprite);
    scene_.Step();
    std::vector<engine::UiDrawItem> items;
    engine::BuildUiDrawList(items);
    test::RenderGlContext::Clear();
    renderer_->Draw(items, glm::vec2(test::RenderGlContext::kSize));

    // Each texel covers 100 px: red from 210, blue from 310, green from 410. The outer samples are
    // the image's first and last columns. The last one lies at texel 2.995, almost half a texel
    // past green's centre at 2.5, where filtering mixes in the next stored texel.
    const auto left = test::RenderGlContext::Pixel(210, 640);
    const auto middle = test::RenderGlContext::Pixel(360, 640);
    const auto right = test::RenderGlContext::Pixel(509, 640);
    EXPECT_EQ(left[0], 255);
    // The pixel's centre is 0.005 texel past blue's centre, so a trace of green may be mixed in.
    EXPECT_GE(middle[2], 250);
    EXPECT_LE(middle[1], 5);
    // Filtering at the far edge reads the repeated edge texel, not the unused rest.
    EXPECT_EQ(right[1], 255);
    EXPECT_EQ(right[2], 0);
}

}  // namespace render_texture_test
}  // namespace app
