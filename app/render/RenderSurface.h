#pragma once

#include <glm/vec2.hpp>

#include "app/sdl/Letterbox.h"

namespace app {

// What a frame is drawn into: a window's or a canvas's drawable, with the logical screen
// letterboxed inside it.
class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    // The drawable's size in pixels.
    virtual glm::ivec2 drawableSize() const = 0;
    // Where the logical screen is drawn, in drawable pixels (origin bottom-left).
    virtual PixelRect viewport() const = 0;

    // The drawing context may move to another thread: the thread holding it gives it up with
    // ReleaseContext (true once it is free), the other takes it with TakeContext. A surface
    // whose context stays on its thread (a browser's canvas) keeps the defaults: nothing moves.
    virtual bool ReleaseContext() { return false; }
    // True once the context is current on the calling thread.
    virtual bool TakeContext() { return false; }
    // The last call of a thread that took, or tried to take, the context, once it no longer
    // holds it: the surface frees what it kept for that thread.
    virtual void EndThread() {}
};

}  // namespace app
