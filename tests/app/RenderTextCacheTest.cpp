#include <string>

#include <gtest/gtest.h>

#include "RenderGlContext.h"
#include "app/render/TextRenderer.h"

namespace app {
namespace render_text_cache_test {

class RenderTextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl_.ok()) {
            GTEST_SKIP() << "no OpenGL context here: " << gl_.error();
        }
    }
    test::RenderGlContext gl_;
};

TEST_F(RenderTextCacheTest, RunsAreReusedAndTheCacheStaysBounded) {
    TextRenderer text(DefaultFontFiles(), 2);
    if (!text.ok()) {
        GTEST_SKIP() << "the CJK system font is not installed";
    }
    text.BeginFrame();
    const GlTexture* const first = text.Run("金币", 32, 0, LineAlign::kLeft);
    ASSERT_NE(first, nullptr);
    const GLuint firstId = first->id();
    EXPECT_EQ(text.Run("金币", 32, 0, LineAlign::kLeft)->id(), firstId) << "cached";
    EXPECT_NE(text.Run("金币", 48, 0, LineAlign::kLeft)->id(), firstId) << "size is in the key";

    for (int frame = 0; frame < 5; ++frame) {
        text.BeginFrame();
        ASSERT_NE(text.Run("关卡 " + std::to_string(frame), 32, 0, LineAlign::kLeft), nullptr);
        EXPECT_LE(text.cachedRuns(), 2u);
    }
}

TEST_F(RenderTextCacheTest, RunsOfTheCurrentFrameOutliveTheBound) {
    TextRenderer text(DefaultFontFiles(), 2);
    if (!text.ok()) {
        GTEST_SKIP() << "the CJK system font is not installed";
    }
    text.BeginFrame();
    const GLuint first = text.Run("one", 20, 0, LineAlign::kLeft)->id();
    text.Run("two", 20, 0, LineAlign::kLeft);
    text.Run("three", 20, 0, LineAlign::kLeft);
    EXPECT_EQ(text.cachedRuns(), 3u);
    EXPECT_TRUE(glIsTexture(first)) << "still drawn this frame";
}

TEST(RenderTextFontTest, MissingFontDrawsNoText) {
    TextRenderer text({"/nonexistent/font.ttc"});
    EXPECT_FALSE(text.ok());
    EXPECT_EQ(text.Run("胜利", 20, 0, LineAlign::kLeft), nullptr);
    EXPECT_EQ(text.Measure("胜利", 20), glm::ivec2(0, 0));
}

TEST_F(RenderTextCacheTest, EmptyTextHasNoRun) {
    TextRenderer text;
    EXPECT_EQ(text.Run("", 20, 0, LineAlign::kLeft), nullptr);
    EXPECT_EQ(text.cachedRuns(), 0u);
}

}  // namespace render_text_cache_test
}  // namespace app
