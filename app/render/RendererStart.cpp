/*
 * Passes the drawing context to a worker thread and back around the building of a FrameRenderer.
 * The constructor gives the context up and starts Build, which takes it, leaves a renderer or an
 * exception behind and gives it up again. Take or the destructor joins the thread before taking
 * the context back. No lock guards renderer_ and failure_: the join is what makes them readable to
 * the caller.
 */
#include "app/render/RendererStart.h"

#include <system_error>
#include <utility>

#include <spdlog/spdlog.h>

#include "app/render/FrameRenderer.h"
#include "app/render/RenderSurface.h"

namespace app {

RendererStart::RendererStart(RenderSurface& surface) : surface_(surface) {
    if (surface_.ReleaseContext()) {
        try {
            thread_ = std::thread([this] { Build(); });
            return;
        } catch (const std::system_error& e) {
            spdlog::warn("the renderer is made on the main thread: no thread starts ({})",
                         e.what());
        }
        // The context was already given up for the thread that did not start, so it must come back
        // before the renderer is built here.
        if (!surface_.TakeContext()) {
            return;  // Take reports it
        }
    }
    renderer_ = std::make_unique<FrameRenderer>(surface_);
}

RendererStart::~RendererStart() {
    if (!thread_.joinable()) {
        return;
    }
    thread_.join();
    if (!surface_.TakeContext()) {
        // Its GL objects cannot be deleted without the context: the process keeps them.
        static_cast<void>(renderer_.release());
    }
}

void RendererStart::Build() {
    // A thread that cannot take the context leaves the renderer to Take, on the caller's thread.
    if (surface_.TakeContext()) {
        // An exception leaving a thread's function would end the process, so it is stored for Take
        // to rethrow.
        try {
            renderer_ = std::make_unique<FrameRenderer>(surface_);
            if (renderer_->ok()) {
                renderer_->WarmUp();
            }
        } catch (...) {
            failure_ = std::current_exception();
            // WarmUp can throw once renderer_ is set; the renderer is destroyed here while its
            // context is still current.
            renderer_.reset();
        }
        surface_.ReleaseContext();
    }
    surface_.EndThread();
}

std::unique_ptr<FrameRenderer> RendererStart::Take() {
    if (thread_.joinable()) {
        thread_.join();
        if (!surface_.TakeContext()) {
            static_cast<void>(renderer_.release());
            return nullptr;
        }
        if (failure_) {
            std::rethrow_exception(std::exchange(failure_, nullptr));
        }
        // No renderer and no failure means the thread could not take the context.
        if (!renderer_) {
            renderer_ = std::make_unique<FrameRenderer>(surface_);
        }
    }
    return std::move(renderer_);
}

}  // namespace app
