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
    EXPECT_EQ(after[static_cast<std::size_t>(640 * 720 + 360) * 4], 255);
}

}  // namespace render_empty_passes_test
}  // namespace app
