#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle: lower-left corner and size (y up). Contains is half-open, so two
// rectangles that share an edge never both contain a point on it.
struct Rect {
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};

    static Rect FromMinMax(glm::vec2 lo, glm::vec2 hi) { return {lo, hi - lo}; }

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }

    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x < min.x + size.x && p.y >= min.y && p.y < min.y + size.y;
    }
    // The overlap of both (zero size when they do not overlap).
    Rect Intersect(const Rect& other) const {
        const glm::vec2 lo = glm::max(min, other.min);
        const glm::vec2 hi = glm::max(lo, glm::min(max(), other.max()));
        return FromMinMax(lo, hi);
    }

    friend bool operator==(const Rect& a, const Rect& b) {
        return a.min == b.min && a.size == b.size;
    }
};

}  // namespace engine
