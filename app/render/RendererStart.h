#pragma once

#include <exception>
#include <memory>
#include <thread>

namespace app {

class FrameRenderer;
class RenderSurface;

// Makes the frame renderer on a thread of its own while the caller goes on loading the game:
// the thread takes the surface's drawing context, builds the renderer and warms it up
// (FrameRenderer::WarmUp), so that the shader compiles a CPU rasterizer does at a pipeline's
// first draw run beside the content's loading instead of after it. Take waits for the thread and
// brings the context back. Where the context cannot leave its thread (a browser's canvas), or
// no thread starts, the renderer is made at once on the caller's thread.
class RendererStart {
public:
    explicit RendererStart(RenderSurface& surface);
    // Waits for the thread; a renderer never taken is destroyed with the context back here.
    ~RendererStart();
    RendererStart(const RendererStart&) = delete;
    RendererStart& operator=(const RendererStart&) = delete;

    // Whether the renderer is being made on its own thread (Take then waits for it).
    bool onItsThread() const { return thread_.joinable(); }

    // Waits for the renderer and makes the context current on the calling thread. Null (logged)
    // when the context cannot come back; otherwise the renderer, whose ok() says whether its
    // shaders built. An exception the renderer's making threw is thrown here. Once only.
    std::unique_ptr<FrameRenderer> Take();

private:
    // The thread's work.
    void Build();

    RenderSurface& surface_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace app
