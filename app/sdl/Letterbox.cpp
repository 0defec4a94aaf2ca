/*
 * Fits the logical screen into a surface with bars around it, and maps window points back through
 * that same fit, so that pointer positions and the drawn picture agree.
 */
#include "app/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace app {

namespace {
bool Positive(glm::ivec2 size) {
    return size.x > 0 && size.y > 0;
}
}  // namespace

PixelRect FitLetterbox(glm::ivec2 surface, glm::ivec2 logical) {
    if (!Positive(surface) || !Positive(logical)) {
        return {};
    }
    // The tighter side sets the scale: 720x1280 in 1920x1080 gives min(2.667, 0.84375), so a
    // 608x1080 box at x 656, y 0.
    const double scale = std::min(static_cast<double>(surface.x) / logical.x,
                                  static_cast<double>(surface.y) / logical.y);
    // The clamp keeps a very thin box at least one pixel wide, so a width of 0 can only mean an
    // empty result.
    const int width = std::clamp(static_cast<int>(std::lround(logical.x * scale)), 1, surface.x);
    const int height = std::clamp(static_cast<int>(std::lround(logical.y * scale)), 1, surface.y);
    return {(surface.x - width) / 2, (surface.y - height) / 2, width, height};
}

glm::vec2 WindowToLogical(glm::vec2 point, glm::ivec2 window, glm::ivec2 logical) {
    const glm::vec2 size(logical);
    const PixelRect box = FitLetterbox(window, logical);
    if (box.width == 0) {
        return size * 0.5f;
    }
    // The window's y runs down; flip it so that both sides measure from the bottom.
    const glm::vec2 fromBottom(point.x, static_cast<float>(window.y) - point.y);
    const glm::vec2 inBox =
        fromBottom - glm::vec2(static_cast<float>(box.x), static_cast<float>(box.y));
    const glm::vec2 scaled =
        inBox * size / glm::vec2(static_cast<float>(box.width), static_cast<float>(box.height));
    return glm::clamp(scaled, glm::vec2(0.f), size);
}

}  // namespace app
