/*
 * Checks that a renderer can be built through RendererStart, on a thread of its own or on the
 * caller's, and that the one GL context is current on the caller's thread afterwards. TestSurface
 * lends out a real SDL window's context and records whether another thread took it; its two flags
 * make it refuse the release or the take from elsewhere. The tests let the start end, then look at
 * the surface, the current context and the frame's pixels. They skip where no context can be made.
 */
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "RenderGlContext.h"
#include "app/render/FrameRenderer.h"
#include "app/render/RenderSurface.h"
#include "app/render/RendererStart.h"

namespace app {
namespace renderer_start_test {

// The test window's context as a surface that may hand it to other threads, or refuse to.
class TestSurface final : public RenderSurface {
public:
    TestSurface(const test::RenderGlContext& gl, bool moves, bool takenElsewhere)
        : gl_(gl), moves_(moves), takenElsewhere_(takenElsewhere) {}

    glm::ivec2 drawableSize() const override { return test::RenderGlContext::kSize; }
    PixelRect viewport() const override {
        return {0, 0, test::RenderGlContext::kSize.x, test::RenderGlContext::kSize.y};
    }
    // With moves_ false the && stops before SDL is called, so the context stays current on the
    // calling thread.
    bool ReleaseContext() override {
        return moves_ && SDL_GL_MakeCurrent(gl_.window(), nullptr) == 0;
    }
    bool TakeContext() override {
        const bool elsewhere = std::this_thread::get_id() != home_;
        if (elsewhere && !takenElsewhere_) {
            return false;
        }
        // Only one thread asks at a time: the start's thread runs while the test waits.
        takenElsewhereOnce_ = takenElsewhereOnce_ || elsewhere;
        return SDL_GL_MakeCurrent(gl_.window(), gl_.context()) == 0;
    }
    void EndThread() override { SDL_TLSCleanup(); }

    bool takenElsewhereOnce() const { return takenElsewhereOnce_; }

private:
    const test::RenderGlContext& gl_;
    const bool moves_;
    const bool takenElsewhere_;
    // Set at construction, so the surface has to be built on the test's own thread for the
    // comparison in TakeContext to hold.
    const std::thread::id home_ = std::this_thread::get_id();
    bool takenElsewhereOnce_ = false;
};

std::vector<std::uint8_t> ReadFrame() {
    glFinish();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(test::RenderGlContext::kSize.x) *
                                   static_cast<std::size_t>(test::RenderGlContext::kSize.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, test::RenderGlContext::kSize.x, test::RenderGlContext::kSize.y, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

struct Case {
    const char* what;
    bool moves;
    bool takenElsewhere;
    bool onItsThread;
};

TEST(RendererStartTest, TheRendererComesBackWorkingWithTheContextOnTheCallersThread) {
    const test::RenderGlContext gl;
    if (!gl.ok()) {
        GTEST_SKIP() << "no OpenGL context here: " << gl.error();
    }
    const Case cases[] = {
        {"a context that moves: made on a thread of its own", true, true, true},
        {"a context that stays (a browser's): made at once", false, false, false},
        {"the thread cannot take it: made by Take instead", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::RenderGlContext::Clear();
        // Read before the start exists, because once it releases the context, GL calls on this
        // thread have none to act on.
        const std::vector<std::uint8_t> before = ReadFrame();
        TestSurface surface(gl, c.moves, c.takenElsewhere);
        std::unique_ptr<FrameRenderer> renderer;
        {
            // The block ends the start before the checks below, so they see the state its
            // destructor leaves.
            RendererStart start(surface);
            EXPECT_EQ(start.onItsThread(), c.onItsThread);
            renderer = start.Take();
        }
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->ok());
        // In the third case a thread is started but refused the context, so no take from elsewhere
        // is expected although onItsThread is true.
        EXPECT_EQ(surface.takenElsewhereOnce(), c.moves && c.takenElsewhere);
        EXPECT_EQ(SDL_GL_GetCurrentContext(), gl.context());
        // Warming the pipelines up drew nothing into the frame.
        EXPECT_TRUE(ReadFrame() == before) << "the renderer's start drew into the frame";
        // The context is usable here again.
        glClearColor(1.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(test::RenderGlContext::Pixel(10, 10)[0], 255);
    }
}

TEST(RendererStartTest, AStartNeverTakenGivesTheContextBackWhenItEnds) {
    const test::RenderGlContext gl;
    if (!gl.ok()) {
        GTEST_SKIP() << "no OpenGL context here: " << gl.error();
    }
    TestSurface surface(gl, true, true);
    {
        // Take is not called, so ending the block alone has to bring the context home.
        const RendererStart start(surface);
        EXPECT_TRUE(start.onItsThread());
    }
    EXPECT_TRUE(surface.takenElsewhereOnce());
    EXPECT_EQ(SDL_GL_GetCurrentContext(), gl.context());
    test::RenderGlContext::Clear();
    EXPECT_EQ(test::RenderGlContext::Pixel(10, 10)[3], 255);
}

}  // namespace renderer_start_test
}  // namespace app
