/*
 * Keeps a frame's 3D labels clear of the HUD and of one another. Begin must come first: it forgets
 * the last frame's labels and gathers the boxes of the widgets that block. Place then tests each
 * label against both lists and adds those that fit, so the order of calls decides which label
 * wins. The y axis points up, so min.y is a box's bottom edge.
 */
#include "app/render/LabelLayout.h"

#include <glm/common.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace app {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // Rounded or adjoining boxes may share up to one pixel on an axis and still count as apart.
    constexpr float kTouch = 1.f;
    const glm::vec2 lo = glm::max(a.min, b.min);
    const glm::vec2 hi = glm::min(a.max(), b.max());
    return hi.x - lo.x > kTouch && hi.y - lo.y > kTouch;
}

void LabelLayout::Begin(std::span<const engine::UiDrawItem> hud, glm::vec2 screenSize) {
    hud_.clear();
    placed_.clear();
    // On a 1280x720 screen this is 230400 square pixels.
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
        // A rotated widget blocks with the upright box round its four corners.
        glm::vec2 lo = item.corners[0];
        glm::vec2 hi = item.corners[0];
        for (const glm::vec2& corner : item.corners) {
            lo = glm::min(lo, corner);
            hi = glm::max(hi, corner);
        }
        // A widget wholly outside its clip ends up with no positive size and is dropped by the
        // test below.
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

std::optional<float> LabelLayout::LowestBlocker(const engine::Rect& box) const {
    std::optional<float> lowest;
    for (const std::vector<engine::Rect>* boxes : {&hud_, &placed_}) {
        for (const engine::Rect& other : *boxes) {
            if (Overlap(box, other) && (!lowest || other.min.y < *lowest)) {
                lowest = other.min.y;
            }
        }
    }
    return lowest;
}

std::optional<float> LabelLayout::Place(const engine::Rect& box, float maxDrop) {
    // Each step puts the box's top at the lowest bottom edge in its way; a few steps go under
    // a short stack, and a longer one is not worth following.
    constexpr int kSteps = 4;
    engine::Rect moved = box;
    // Five positions are tried: the original and up to four lower ones.
    for (int step = 0; step <= kSteps; ++step) {
        const std::optional<float> blocker = LowestBlocker(moved);
        if (!blocker) {
            placed_.push_back(moved);
            return box.min.y - moved.min.y;
        }
        // A box from 100 to 120 blocked by one whose bottom is at 110 moves to 90, a drop of 10.
        // Overlap needs more than a pixel, so each move goes down; with maxDrop 0 the first one
        // gives up.
        moved.min.y = *blocker - moved.size.y;
        if (box.min.y - moved.min.y > maxDrop) {
            break;
        }
    }
    // A label left out is not recorded, so it blocks none of the later ones.
    return std::nullopt;
}

}  // namespace app
