#pragma once

#include <glm/vec2.hpp>

namespace app {

// A rectangle of whole pixels: lower-left corner and size, y up (as glViewport takes it).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The largest rectangle of the logical screen's aspect that fits centred in a surface of the
// given size; the rest of the surface is the bars. Empty when either size is not positive.
PixelRect FitLetterbox(glm::ivec2 surface, glm::ivec2 logical);

// Converts a point in window coordinates (origin top-left, y down, as the window system reports
// it) into logical screen pixels (origin bottom-left, y up). Points over the bars are clamped to
// the nearest edge of the logical screen, so a drag that leaves it keeps a sensible position.
// The centre of the logical screen when the window has no area.
glm::vec2 WindowToLogical(glm::vec2 point, glm::ivec2 window, glm::ivec2 logical);

}  // namespace app
