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
};

}  // namespace app
