#include "app/render/LabelLayout.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace app {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float kTouch = 1.f;
    const glm::vec2 lo = glm::max(a.min, b.min);
    const glm::vec2 hi = glm::min(a.max(), b.max());
    return hi.x - lo.x > kTouch && hi.y - lo.y > kTouch;
}

void LabelLayout::Begin(std::span<const engine::UiDrawItem> hud, glm::vec2 screenSize) {
    hud_.clear();
    placed_.clear();
    const float maxArea = screenSize.x * screenSize.y * kMaxWidgetShare;
    const engine::Transform* const effects = effects_.Get();
    for (const engine::UiDrawItem& item : hud) {
        // A text with nothing to say (a flying coin's amount, a cleared tip) covers nothing.
        if (item.text != nullptr && item.text->text().empty()) {
            continue;
        }
        if (effects != nullptr && item.graphic != nullptr &&
            item.graphic->transform().IsChildOf(*effects)) {
            continue;
        }
        glm::vec2 lo = item.corners[0];
        glm::vec2 hi = item.corners[0];
        for (const glm::vec2& corner : item.corners) {
            lo = glm::min(lo, corner);
            hi = glm::max(hi, corner);
        }
        if (item.clipped) {
            lo = glm::max(lo, item.clip.min);
            hi = glm::min(hi, item.clip.max());
        }
        const glm::vec2 size = hi - lo;
        if (size.x <= 0.f || size.y <= 0.f || size.x * size.y > maxArea) {
            continue;
        }
        hud_.push_back({lo, size});
    }
}

bool LabelLayout::Place(const engine::Rect& box) {
    const auto covers = [&box](const engine::Rect& other) { return Overlap(box, other); };
    if (std::any_of(hud_.begin(), hud_.end(), covers) ||
        std::any_of(placed_.begin(), placed_.end(), covers)) {
        return false;
    }
    placed_.push_back(box);
    return true;
}

}  // namespace app
