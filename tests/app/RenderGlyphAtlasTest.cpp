/*
 * Drives the glyph atlas with a font that counts its rasterizations, so a lookup that was
 * remembered can be told from one that was done again. The tests fill the atlas with many glyphs,
 * then overfill its table, then its pages. Going past either bound still yields a drawable glyph;
 * the atlas is emptied only by the next Trim, after which glyphs must be fetched again with Get.
 */
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include <gtest/gtest.h>

#include "CountingFont.h"
#include "RenderGlTest.h"
#include "app/render/GlyphAtlas.h"

namespace app {
namespace render_glyph_atlas_test {

class RenderGlyphAtlasTest : public test::RenderGlTest {
protected:
    // GoogleTest builds a new fixture for each test, so the count of rasterizations does not carry
    // over from one to the next.
    test::CountingFont font_;
};

TEST_F(RenderGlyphAtlasTest, EachGlyphIsRasterizedOnceAndFoundAgainUnderItsOwnCodePointAndSize) {
    GlyphAtlas atlas;
    // Neighbouring code points and sizes, whose keys differ in few bits, and one space.
    const std::u32string codepoints = U"0123456789金币 ";
    std::set<std::tuple<GLuint, float, float>> places;
    for (const char32_t codepoint : codepoints) {
        for (int size = 8; size <= 60; ++size) {
            const AtlasGlyph glyph = atlas.Get(font_, codepoint, size);
            if (codepoint == U' ') {
                // A space has nothing to draw and gets no texture, so it is kept out of the
                // places, yet it still takes an entry in the table.
                EXPECT_EQ(glyph.texture, 0u);
                continue;
            }
            // The expected width depends on the code point, so a glyph returned under the wrong
            // key can show in its size: U'd' is 100, and at size 20 it is 10 + 100 % 3 = 11 wide.
            EXPECT_EQ(glyph.size, glm::ivec2(size / 2 + static_cast<int>(codepoint % 3), size));
            EXPECT_TRUE(places.emplace(glyph.texture, glyph.uvMin.x, glyph.uvMin.y).second)
                << "each glyph has a place of its own";
        }
    }
    // Sizes 8 to 60 are 53 values; with 13 code points, the space among them, that makes 689
    // entries.
    const std::size_t count = codepoints.size() * 53;
    EXPECT_EQ(atlas.glyphs(), count);
    EXPECT_EQ(font_.rasterized, static_cast<int>(count));

    for (const char32_t codepoint : codepoints) {
        for (int size = 8; size <= 60; ++size) {
            const AtlasGlyph glyph = atlas.Get(font_, codepoint, size);
            if (codepoint != U' ') {
                EXPECT_EQ(glyph.size.y, size);
                EXPECT_EQ(places.count({glyph.texture, glyph.uvMin.x, glyph.uvMin.y}), 1u);
            }
        }
    }
    EXPECT_EQ(font_.rasterized, static_cast<int>(count)) << "all found again";
    EXPECT_FALSE(atlas.Trim()) << "neither pages nor table past their bound";
}

TEST_F(RenderGlyphAtlasTest, AFullTableStillDrawsNewGlyphsAndTheAtlasStartsOverAtTheNextTrim) {
    // The third argument bounds the table at three glyphs, while the default pages leave plenty of
    // room.
    GlyphAtlas atlas(GlyphAtlas::kDefaultPageSide, GlyphAtlas::kDefaultMaxPages, 3);
    const AtlasGlyph a = atlas.Get(font_, U'a', 20);
    atlas.Get(font_, U'b', 20);
    atlas.Get(font_, U'c', 20);
    EXPECT_TRUE(atlas.full());
    EXPECT_EQ(atlas.Get(font_, U'a', 20).uvMin, a.uvMin) << "a full table still finds its own";
    EXPECT_FALSE(atlas.Trim()) << "full, but nothing was turned away";
    EXPECT_EQ(font_.rasterized, 3);

    // The fourth glyph is the first to be turned away by the table. That, and not being full, is
    // what makes the next Trim start over.
    const AtlasGlyph d = atlas.Get(font_, U'd', 20);
    EXPECT_NE(d.texture, 0u) << "drawn although the table has no room for it";
    EXPECT_EQ(d.size, glm::ivec2(10 + static_cast<int>(U'd' % 3), 20));
    EXPECT_NE(d.uvMin, a.uvMin);
    EXPECT_EQ(atlas.glyphs(), 3u);
    atlas.Get(font_, U'd', 20);
    EXPECT_EQ(font_.rasterized, 5) << "not remembered: rasterized again";

    EXPECT_TRUE(atlas.Trim());
    EXPECT_EQ(atlas.glyphs(), 0u);
    EXPECT_EQ(atlas.pages(), 0u);
    EXPECT_FALSE(atlas.Trim()) << "a fresh atlas has nothing to drop";
    const AtlasGlyph again = atlas.Get(font_, U'a', 20);
    EXPECT_EQ(font_.rasterized, 6) << "nothing stale is found after the start-over";
    EXPECT_TRUE(glIsTexture(again.texture));
    EXPECT_EQ(atlas.glyphs(), 1u);
}

TEST_F(RenderGlyphAtlasTest, PagesPastTheirBoundStartTheAtlasOverWithAnEmptyTable) {
    // A 64-pixel page holds one glyph of 60 pixels: the third page passes a bound of two.
    GlyphAtlas atlas(64, 2);
    for (const char32_t codepoint : std::u32string_view(U"xyz")) {
        EXPECT_NE(atlas.Get(font_, codepoint, 60).texture, 0u);
    }
    // Get may run past the page bound; the bound is acted on in Trim, so glyphs already handed out
    // keep their texture until then.
    EXPECT_EQ(atlas.pages(), 3u);
    EXPECT_TRUE(atlas.Trim());
    EXPECT_EQ(atlas.glyphs(), 0u);
    const AtlasGlyph x = atlas.Get(font_, U'x', 60);
    EXPECT_EQ(font_.rasterized, 4) << "rasterized again into the new atlas";
    EXPECT_EQ(atlas.pages(), 1u);
    // glIsTexture is false for a deleted name, so this shows that the new glyph does not point at
    // a dropped page.
    EXPECT_TRUE(glIsTexture(x.texture));
}

}  // namespace render_glyph_atlas_test
}  // namespace app
