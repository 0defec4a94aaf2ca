/*
 * Checks what the text renderer keeps between calls: laid-out runs, fitted sizes and the glyphs in
 * its atlas. BeginFrame marks the frames that decide which runs may be dropped: those of the
 * current frame stay even beyond the capacity, and older ones give way, least recently used first.
 * Cache hits are seen in two ways, by Run returning the same pointer or by a counting font whose
 * counter stands still. Tests with the system font skip where it is missing.
 */
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "CountingFont.h"
#include "RenderGlTest.h"
#include "app/render/TextRenderer.h"

namespace app {
namespace render_text_cache_test {

using RenderTextCacheTest = test::RenderGlTest;

// Whether drawing or fitting text had the font lay it out (rather than finding it cached).
template <typename Call>
bool LaidOut(const test::CountingFont& font, Call call) {
    // Layout asks the font for glyph advances, so the counter grows when text is laid out and
    // stands still when a cached result is returned.
    const int before = font.advances;
    call();
    return font.advances > before;
}

TEST_F(RenderTextCacheTest, RunsAreReusedAndTheCacheStaysBounded) {
    TextRenderer text(DefaultFontFiles(), 2);
    if (!text.ok()) {
        GTEST_SKIP() << "the CJK system font is not installed";
    }
    text.BeginFrame();
    // The address identifies the cache entry: the same pointer from a later call means that the
    // run was reused.
    const TextRun* const first = text.Run("金币", 32, 0, LineAlign::kLeft);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->glyphs.size(), 2u);
    EXPECT_EQ(text.Run("金币", 32, 0, LineAlign::kLeft), first) << "cached";
    EXPECT_NE(text.Run("金币", 48, 0, LineAlign::kLeft), first) << "size is in the key";

    // Each frame brings a new text, and the runs of earlier frames are free to go, so the count
    // never passes 2.
    for (int frame = 0; frame < 5; ++frame) {
        text.BeginFrame();
        ASSERT_NE(text.Run("关卡 " + std::to_string(frame), 32, 0, LineAlign::kLeft), nullptr);
        EXPECT_LE(text.cachedRuns(), 2u);
    }
}

TEST_F(RenderTextCacheTest, ANewRunInAFullCacheTakesTheLeastRecentlyUsedRunsPlace) {
    TextRenderer text(DefaultFontFiles(), 2);
    if (!text.ok()) {
        GTEST_SKIP() << "the CJK system font is not installed";
    }
    text.BeginFrame();
    const TextRun* const oldest = text.Run("金", 32, 0, LineAlign::kLeft);
    // A new frame for each text makes the earlier runs replaceable; within one frame the cache
    // would grow instead.
    text.BeginFrame();
    const TextRun* const kept = text.Run("币", 32, 0, LineAlign::kLeft);
    text.BeginFrame();
    const TextRun* const fresh = text.Run("开始游戏", 32, 0, LineAlign::kLeft);
    ASSERT_NE(fresh, nullptr);
    // The entry is reused in place, so a run's pointer kept from an earlier frame may come to
    // describe another text.
    EXPECT_EQ(fresh, oldest) << "the entry of the run it replaced, storage and all";
    EXPECT_EQ(fresh->glyphs.size(), 4u) << "laid out afresh";
    EXPECT_EQ(text.cachedRuns(), 2u);
    EXPECT_EQ(text.Run("币", 32, 0, LineAlign::kLeft), kept);
    EXPECT_EQ(text.Run("开始游戏", 32, 0, LineAlign::kLeft), fresh);

    text.BeginFrame();
    const TextRun* const again = text.Run("金", 32, 0, LineAlign::kLeft);
    ASSERT_NE(again, nullptr);
    // One glyph, not the four of the text cached before, shows that no old content is left in a
    // reused entry.
    EXPECT_EQ(again->glyphs.size(), 1u);
    EXPECT_EQ(text.cachedRuns(), 2u);
}

TEST_F(RenderTextCacheTest, RunsOfTheCurrentFrameOutliveTheBound) {
    TextRenderer text(DefaultFontFiles(), 2);
    if (!text.ok()) {
        GTEST_SKIP() << "the CJK system font is not installed";
    }
    text.BeginFrame();
    const TextRun* const first = text.Run("one", 20, 0, LineAlign::kLeft);
    text.Run("two", 20, 0, LineAlign::kLeft);
    text.Run("three", 20, 0, LineAlign::kLeft);
    // Three runs against a capacity of 2: dropping one now would break a pointer already handed
    // out for this frame.
    EXPECT_EQ(text.cachedRuns(), 3u);
    EXPECT_EQ(text.Run("one", 20, 0, LineAlign::kLeft), first) << "still drawn this frame";
}

TEST_F(RenderTextCacheTest, TheRunLeftUnusedLongestMakesRoomAndAFrameOfMoreTextsKeepsThemAll) {
    auto owned = std::make_unique<test::CountingFont>();
    // The reference is taken before the move. Moving the unique_ptr leaves the font where it is,
    // so the counter can be read for as long as the renderer lives.
    const test::CountingFont& font = *owned;
    TextRenderer text(std::move(owned), 3);
    struct Step {
        bool newFrame;
        const char* text;
        bool laidOut;
        std::size_t cached;  // runs after the step
    };
    // The rows run in order on one cache, so each result depends on the rows above it. When "g"
    // starts a new frame, the six runs were last used in the order c, b, d, e, f, a; the first
    // four go, and f and a stay beside g. That is why f and a are then found cached while b has to
    // be laid out again.
    const Step steps[] = {
        {true, "a", true, 1},
        {true, "b", true, 2},
        {true, "c", true, 3},
        {true, "a", false, 3},
        {true, "d", true, 3},  // b goes: a was drawn after it
        {true, "a", false, 3},
        {true, "b", true, 3},  // c goes
        {true, "d", false, 3},
        // A frame that draws more texts than the cache holds keeps them all while it lasts.
        {true, "c", true, 3},  // a goes
        {false, "b", false, 3},
        {false, "d", false, 3},
        {false, "e", true, 4},
        {false, "f", true, 5},
        {false, "a", true, 6},
        // The next new text brings the cache back to its capacity, keeping the newest.
        {true, "g", true, 3},
        {true, "f", false, 3},
        {true, "a", false, 3},
        {true, "b", true, 3},  // g goes
        {true, "g", true, 3},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i << ": " << step.text);
        if (step.newFrame) {
            text.BeginFrame();
        }
        const TextRun* run = nullptr;
        // The run is handed out through the capture because LaidOut itself returns whether the
        // font was asked.
        EXPECT_EQ(LaidOut(font, [&] { run = text.Run(step.text, 20, 0, LineAlign::kLeft); }),
                  step.laidOut);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->glyphs.size(), 1u);
        EXPECT_EQ(text.cachedRuns(), step.cached);
    }
}

// Uses no GL fixture, since fitting only measures. There is no BeginFrame either: the bound on
// fits holds after every call, with no exception for the current frame.
TEST(RenderTextFitTest, AFitIsMeasuredOnceAndTheLeastRecentlyUsedFitMakesRoom) {
    auto owned = std::make_unique<test::CountingFont>();
    const test::CountingFont& font = *owned;
    TextRenderer text(std::move(owned), 2);
    // Each glyph of the made-up font is as wide as its size: four fit 100 pixels up to size 25.
    struct Step {
        const char* text;
        bool measured;
        int size;
    };
    // "coins" has five glyphs, so 100 / 5 gives 20. Its second fit pushes out gold, which was used
    // before gems, so the last row still finds gems cached.
    const Step steps[] = {
        {"gold", true, 25},  {"gems", true, 25},
        {"gold", false, 25}, {"coins", true, 20},  // gems goes: gold was fitted after it
        {"gold", false, 25}, {"gems", true, 25},   // coins goes
        {"coins", true, 20}, {"gems", false, 25},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        int size = 0;
        EXPECT_EQ(LaidOut(font,
                          [&] {
                              size = text.FitSize(step.text, 10, 40, {100.f, 40.f}, 1.f);
                          }),
                  step.measured);
        EXPECT_EQ(size, step.size);
        EXPECT_LE(text.cachedFits(), 2u);
    }
    EXPECT_EQ(text.cachedFits(), 2u);
}

TEST_F(RenderTextCacheTest, GlyphsAreRasterizedOncePerSizeIntoOneTexture) {
    TextRenderer text;
    if (!text.ok()) {
        GTEST_SKIP() << "the CJK system font is not installed";
    }
    text.BeginFrame();
    const TextRun* const coins = text.Run("金币", 32, 0, LineAlign::kLeft);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(text.atlas().glyphs(), 2u);
    // The space takes a place in the atlas like any other glyph, so the count goes from 2 to 3,
    // but it adds no glyph to the run.
    const TextRun* const mixed = text.Run("币金 金", 32, 0, LineAlign::kCenter);
    EXPECT_EQ(text.atlas().glyphs(), 3u) << "only the space is new";
    text.Run("金币", 33, 0, LineAlign::kLeft);
    EXPECT_EQ(text.atlas().glyphs(), 5u) << "another size, other glyphs";
    EXPECT_EQ(text.atlas().pages(), 1u);
    ASSERT_EQ(mixed->glyphs.size(), 3u) << "the space draws nothing";
    EXPECT_EQ(mixed->glyphs[0].texture, coins->glyphs[0].texture);
    EXPECT_EQ(mixed->glyphs[0].uvMin, coins->glyphs[1].uvMin) << "币 is the same glyph";
    // Both are 金: they share one picture in the atlas and differ only in position, as checked
    // below.
    EXPECT_EQ(mixed->glyphs[1].uvMin, mixed->glyphs[2].uvMin);
    EXPECT_NE(coins->glyphs[0].uvMin, coins->glyphs[1].uvMin);
    EXPECT_LT(mixed->glyphs[1].min.x, mixed->glyphs[2].min.x);
}

TEST_F(RenderTextCacheTest, AnOvergrownAtlasStartsAfreshAndRunsAreLaidOutAgain) {
    // Two glyphs of about 40 pixels do not fit side by side on a 64 pixel page, so four of them
    // overrun the single page allowed here.
    TextRenderer text(DefaultFontFiles(), 8, std::make_unique<GlyphAtlas>(64, 1));
    if (!text.ok()) {
        GTEST_SKIP() << "the CJK system font is not installed";
    }
    text.BeginFrame();
    const TextRun* run = text.Run("开始游戏", 40, 0, LineAlign::kLeft);
    ASSERT_EQ(run->glyphs.size(), 4u);
    EXPECT_GT(text.atlas().pages(), 1u) << "one glyph a page this small";
    // The overgrown atlas is emptied here, between frames, and not while runs handed out in the
    // frame still refer to its textures.
    text.BeginFrame();
    EXPECT_EQ(text.atlas().pages(), 0u);
    // The run has to be asked for again: the glyphs of the earlier one pointed into the emptied
    // atlas.
    run = text.Run("开始游戏", 40, 0, LineAlign::kLeft);
    ASSERT_EQ(run->glyphs.size(), 4u);
    EXPECT_GT(text.atlas().pages(), 0u) << "its glyphs are in the new atlas";
    for (const TextRun::Glyph& glyph : run->glyphs) {
        EXPECT_TRUE(glIsTexture(glyph.texture));
    }
    // A glyph larger than a page is left out; its run keeps its place.
    const TextRun* const huge = text.Run("金", 200, 0, LineAlign::kLeft);
    ASSERT_NE(huge, nullptr);
    EXPECT_TRUE(huge->glyphs.empty());
    // The size comes from the layout, not from the glyphs drawn, so text around a missing glyph
    // would not shift.
    EXPECT_GT(huge->size.x, 150);
}

// Without a font Run gives null and Measure gives zero, so callers must check the run before
// drawing it.
TEST(RenderTextFontTest, MissingFontDrawsNoText) {
    TextRenderer text({"/nonexistent/font.ttc"});
    EXPECT_FALSE(text.ok());
    EXPECT_EQ(text.Run("胜利", 20, 0, LineAlign::kLeft), nullptr);
    EXPECT_EQ(text.Measure("胜利", 20), glm::ivec2(0, 0));
}

// Needs no check for the font: null and an empty cache are the right answers with or without one.
TEST_F(RenderTextCacheTest, EmptyTextHasNoRun) {
    TextRenderer text;
    EXPECT_EQ(text.Run("", 20, 0, LineAlign::kLeft), nullptr);
    EXPECT_EQ(text.cachedRuns(), 0u);
}

}  // namespace render_text_cache_test
}  // namespace app
