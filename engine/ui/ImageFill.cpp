/*
 * Cuts the unit square down to the visible part of an image, as points of a triangle fan. Straight
 * fills become a box, while radial fills walk the square's outline from the origin side, adding
 * each corner the sweep passes.
 */
#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Corners run bottom-left, top-left, top-right, bottom-right, the order in which they form a fan
// around the first.
FillShape Box(glm::vec2 lo, glm::vec2 hi) {
    FillShape shape;
    shape.points[0] = lo;
    shape.points[1] = {lo.x, hi.y};
    shape.points[2] = hi;
    shape.points[3] = {hi.x, lo.y};
    shape.count = 4;
    return shape;
}

// Where the ray from the centre at `angle` (radians, counter-clockwise from +x) leaves the square.
glm::vec2 Edge(float angle) {
    // Dividing by the larger component stretches the direction until it meets a side: at 45° both
    // are about 0.707, which leads to the corner (1, 1).
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

FillShape Radial(int origin, bool clockwise, float amount) {
    // Origins bottom, right, top, left as angles.
    const float start = (static_cast<float>(origin) - 1.f) * 0.5f * kPi;
    const float sweep = amount * 2.f * kPi;
    const float direction = clockwise ? -1.f : 1.f;
    FillShape shape;
    shape.points[0] = glm::vec2(0.5f);
    shape.points[1] = Edge(start);
    shape.count = 2;
    // The square's corners passed on the way, at 45° + k·90° from +x.
    const float firstCorner = clockwise ? std::floor((start - 0.25f * kPi) / (0.5f * kPi))
                                        : std::ceil((start - 0.25f * kPi) / (0.5f * kPi));
    // Clockwise from the bottom, start is -90° and firstCorner is floor(-1.5) = -2, the corner at
    // -135°. That is 45° into the sweep, so an amount of 0.25 (90°) takes this corner but not the
    // next at 135°.
    for (int k = 0; k < 4; ++k) {
        const float corner =
            (firstCorner + direction * static_cast<float>(k)) * 0.5f * kPi + 0.25f * kPi;
        const float travelled = (corner - start) * direction;
        if (travelled > 0.f && travelled < sweep) {
            shape.points[static_cast<std::size_t>(shape.count++)] = Edge(corner);
        }
    }
    // Centre, start, up to four corners and this end point make at most 7, the capacity of points.
    shape.points[static_cast<std::size_t>(shape.count++)] = Edge(start + direction * sweep);
    return shape;
}

}  // namespace

FillShape ComputeFillShape(FillMethod method, int origin, bool clockwise, float amount) {
    // NaN counts as 0 and so shows nothing.
    const float a = std::clamp(std::isnan(amount) ? 0.f : amount, 0.f, 1.f);
    if (a <= 0.f) {
        return {};
    }
    const bool far = origin % 2 == 1;  // right or top
    switch (method) {
        case FillMethod::kHorizontal:
            // An amount of 0.25 keeps x from 0.75 to 1 on the far side, or 0 to 0.25 on the near
            // one.
            return far ? Box({1.f - a, 0.f}, {1.f, 1.f}) : Box({0.f, 0.f}, {a, 1.f});
        case FillMethod::kVertical:
            return far ? Box({0.f, 1.f - a}, {1.f, 1.f}) : Box({0.f, 0.f}, {1.f, a});
        case FillMethod::kRadial360:
            return Radial(std::clamp(origin, 0, 3), clockwise, a);
    }
    return {};
}

FillShape ComputeFillShape(const Image& image) {
    if (image.type() != ImageType::kFilled) {
        return Box({0.f, 0.f}, {1.f, 1.f});
    }
    return ComputeFillShape(image.fillMethod(), image.fillOrigin(), image.fillClockwise(),
                            image.fillAmount());
}

}  // namespace engine
