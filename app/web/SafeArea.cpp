#include "app/web/SafeArea.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace app {

namespace {

float Inset(float value) {
    return std::isfinite(value) && value > 0.f ? value : 0.f;
}

}  // namespace

engine::ScreenRect SafeAreaOnScreen(glm::vec2 canvas, const SafeInsets& insets,
                                    glm::ivec2 logical) {
    const glm::vec2 size(logical);
    const engine::ScreenRect whole{0.f, 0.f, size.x, size.y};
    if (!(canvas.x > 0.f && canvas.y > 0.f) || logical.x <= 0 || logical.y <= 0) {
        return whole;
    }
    // The letterboxed screen within the canvas, measured from its bottom-left corner.
    const float scale = std::min(canvas.x / size.x, canvas.y / size.y);
    const glm::vec2 box = size * scale;
    const glm::vec2 boxOrigin = (canvas - box) * 0.5f;
    // The clear part of the canvas, in the same measure.
    const glm::vec2 clearMin(Inset(insets.left), Inset(insets.bottom));
    const glm::vec2 clearMax(canvas.x - Inset(insets.right), canvas.y - Inset(insets.top));
    // Whole logical pixels, so that an inset-free canvas gives exactly the whole screen.
    const glm::vec2 low = glm::round((glm::max(clearMin, boxOrigin) - boxOrigin) / scale);
    const glm::vec2 high = glm::round((glm::min(clearMax, boxOrigin + box) - boxOrigin) / scale);
    if (!(high.x > low.x && high.y > low.y)) {
        return whole;
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace app
