/*
 * Reads whole frames back from a hidden window to check what DrawEmptyPasses leaves behind. One
 * test compares the frame before and after that call, then draws a cube with the same renderer to
 * show that it still draws. The other draws two overlapping glows with a fresh renderer, once
 * without the call and once after it, and expects the same colours both times. Both skip where no
 * OpenGL context can be made.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "RenderGlContext.h"
#include "app/render/scene/SceneRenderer.h"

namespace app {
namespace render_empty_passes_test {

std::vector<std::uint8_t> ReadFrame() {
    glFinish();
    std::vector<std::uint8_t> rgba(
        static_cast<std::size_t>(test::RenderGlContext::kSize.x * test::RenderGlContext::kSize.y) *
        4);
    // With an alignment of 1 the rows follow each other without gaps, bottom row first, so pixel
    // (x, y) starts at byte (y * 720 + x) * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, test::RenderGlContext::kSize.x, test::RenderGlContext::kSize.y, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

TEST(RenderEmptyPassesTest, DrawingThePassesEmptyLeavesThePictureAsItWas) {
    const test::RenderGlContext gl;
    if (!gl.ok()) {
        GTEST_SKIP() << "no OpenGL context here: " << gl.error();
    }
    SceneRenderer scene;
    ASSERT_TRUE(scene.ok());
    // A cube over the middle of the view: the same renderer does draw what is there to see.
    SceneDrawList cube;
    cube.hasCamera = true;
    MeshInstance instance;
    instance.model = glm::mat4(0.5f);
    // mat4(0.5f) puts 0.5 on the whole diagonal, w included. Setting this column brings w back to
    // 1; left at 0.5, the divide by w would undo the halving.
    instance.model[3] = glm::vec4(0.f, 0.f, 0.f, 1.f);
    instance.unlit = 1.f;
    instance.color = {1.f, 0.f, 0.f, 1.f};
    cube.Add(MeshPass::kOpaque, static_cast<std::size_t>(engine::MeshShape::Box), instance);
    const auto clear = [] {
        test::RenderGlContext::Clear();
        glClearDepthf(1.f);
        glClear(GL_DEPTH_BUFFER_BIT);
    };

    clear();
    const std::vector<std::uint8_t> before = ReadFrame();
    scene.DrawEmptyPasses();
    EXPECT_TRUE(ReadFrame() == before) << "the empty passes drew something";

    clear();
    scene.Draw(cube);
    const std::vector<std::uint8_t> after = ReadFrame();
    // Row 640, column 360 is the middle of the frame, and the first of its four bytes is red.
    EXPECT_EQ(after[static_cast<std::size_t>(640 * 720 + 360) * 4], 255);
}

TEST(RenderEmptyPassesTest, GlowsShowFromTheFirstViewThatHasOneWithOrWithoutAWarmUp) {
    const test::RenderGlContext gl;
    if (!gl.ok()) {
        GTEST_SKIP() << "no OpenGL context here: " << gl.error();
    }
    // A green glow over the whole view and a blue one over its right half, drawn after it.
    SceneDrawList glows;
    glows.hasCamera = true;
    const glm::vec4 green{0.f, 1.f, 0.f, 1.f};
    const glm::vec4 blue{0.f, 0.f, 1.f, 1.f};
    AppendGlowQuad(glows.glows, {-1.f, -1.f, 0.f}, {1.f, -1.f, 0.f}, {1.f, 1.f, 0.f},
                   {-1.f, 1.f, 0.f}, green);
    AppendGlowQuad(glows.glows, {0.f, -1.f, 0.f}, {1.f, -1.f, 0.f}, {1.f, 1.f, 0.f},
                   {0.f, 1.f, 0.f}, blue);
    const auto pixel = [](const std::vector<std::uint8_t>& rgba, int x, int y) {
        const std::size_t at =
            (static_cast<std::size_t>(y) * test::RenderGlContext::kSize.x + x) * 4;
        return glm::ivec3(rgba[at], rgba[at + 1], rgba[at + 2]);
    };
    for (const bool warmedUp : {false, true}) {
        // Each round needs its own renderer, or the warm-up could not be told apart from state
        // left by an earlier draw.
        SceneRenderer scene;
        ASSERT_TRUE(scene.ok());
        if (warmedUp) {
            scene.DrawEmptyPasses();
        }
        test::RenderGlContext::Clear();
        glClearDepthf(1.f);
        glClear(GL_DEPTH_BUFFER_BIT);
        scene.Draw(glows);
        const std::vector<std::uint8_t> frame = ReadFrame();
        const int middle = test::RenderGlContext::kSize.y / 2;
        // Column 180 lies under the green quad alone. Column 540 lies under both, so pure blue
        // there also shows that the later glow covers the earlier one.
        EXPECT_EQ(pixel(frame, test::RenderGlContext::kSize.x / 4, middle), glm::ivec3(0, 255, 0))
            << "warmed up: " << warmedUp;
        EXPECT_EQ(pixel(frame, test::RenderGlContext::kSize.x * 3 / 4, middle),
                  glm::ivec3(0, 0, 255))
            << "warmed up: " << warmedUp;
    }
}

}  // namespace render_empty_passes_test
}  // namespace app
