/*
 * Validates fill settings before storing them and works out the rectangle a sprite is drawn in,
 * which is the whole area unless its proportions must be kept.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) {
        spdlog::error("Image '{}': fill amount is not a number; ignored", gameObject().name());
        return;
    }
    fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

void Image::SetFillOrigin(int origin) {
    if (origin < 0 || origin > 3) {
        spdlog::error("Image '{}': fill origin {} is not 0..3; using 0", gameObject().name(),
                      origin);
        origin = 0;
    }
    fillOrigin_ = origin;
}

Rect Image::DrawRect(const Rect& rect) const {
    if (!preserveAspect_ || !sprite_) {
        return rect;
    }
    return FitPreservingAspect(rect, glm::vec2(sprite_->pixelSize));
}

Rect FitPreservingAspect(const Rect& area, glm::vec2 size) {
    // The negated test also turns away a NaN size, which fails both comparisons.
    if (!(size.x > 0.f && size.y > 0.f) || area.size.x <= 0.f || area.size.y <= 0.f) {
        return area;
    }
    // The smaller ratio fits both ways: a 50x50 sprite in a 200x100 area gets min(4, 2) = 2 and is
    // drawn 100x100 in the middle.
    const float scale = std::min(area.size.x / size.x, area.size.y / size.y);
    const glm::vec2 fitted = size * scale;
    return {area.center() - fitted * 0.5f, fitted};
}

}  // namespace engine
