/*
 * Builds the UI shader once in a desktop OpenGL context and once in an OpenGL ES one, skipping
 * where the context cannot be made.
 */
#include <gtest/gtest.h>

#include "RenderGlContext.h"
#include "app/render/UiShader.h"

namespace app {
namespace render_shader_test {

using Api = test::RenderGlContext::Api;

class RenderShaderTest : public ::testing::TestWithParam<Api> {};

TEST_P(RenderShaderTest, UiShaderBuildsForTheContextsLanguage) {
    const test::RenderGlContext gl(GetParam());
    if (!gl.ok()) {
        GTEST_SKIP() << gl.error();
    }
    // Declared after the context, so it is built while that exists and destroyed before it.
    const UiShader shader;
    EXPECT_TRUE(shader.ok());
    EXPECT_EQ(epoxy_is_desktop_gl(), GetParam() == Api::kCore33);
}

INSTANTIATE_TEST_SUITE_P(RenderApis, RenderShaderTest, ::testing::Values(Api::kCore33, Api::kEs30),
                         [](const auto& info) {
                             return info.param == Api::kCore33 ? "Core33" : "Es30";
                         });

}  // namespace render_shader_test
}  // namespace app
