#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "RenderGlContext.h"
#include "app/render/scene/SceneRenderer.h"

namespace app::test {

// A test that draws into the hidden window's context; skipped where no context can be made.
class RenderGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl_.ok()) {
            GTEST_SKIP() << "no OpenGL context here: " << gl_.error();
        }
    }

    RenderGlContext gl_;
};

// A test that draws with the scene renderer, made once the context is there.
class SceneRendererTest : public RenderGlTest {
protected:
    void SetUp() override {
        RenderGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        renderer = std::make_unique<SceneRenderer>();
        ASSERT_TRUE(renderer->ok());
    }

    std::unique_ptr<SceneRenderer> renderer;
};

}  // namespace app::test
