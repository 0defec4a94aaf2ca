/*
 * Maps rectangles from their local space to screen pixels and back. Most RectTransform overloads
 * only pass their transform and local rectangle on to the Transform overloads, which hold the
 * maths. Going to the screen drops z; coming back recovers it from the rectangle's plane, so
 * tilted rectangles can be hit-tested too.
 */
#include "engine/ui/UiGeometry.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Below this the rectangle's plane has no usable area on the screen.
constexpr float kMinProjectedArea = 1e-10f;
}  // namespace

std::array<glm::vec2, 4> ScreenCorners(const RectTransform& rect) {
    return ScreenCorners(rect.transform(), rect.rect());
}

Rect ScreenBounds(const RectTransform& rect) {
    return ScreenBounds(rect.transform(), rect.rect());
}

glm::vec2 ScreenCenter(const RectTransform& rect) {
    const glm::vec2 center = rect.rect().center();
    return glm::vec2(rect.transform().TransformPoint({center.x, center.y, 0.f}));
}

std::optional<glm::vec2> ScreenCenterOf(const GameObject& object) {
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        return ScreenCenter(*rect);
    }
    return std::nullopt;
}

bool ScreenPointToLocalPoint(const RectTransform& rect, glm::vec2 screen, glm::vec2& local) {
    return ScreenPointToLocalPoint(rect.transform(), screen, local);
}

bool ContainsScreenPoint(const RectTransform& rect, glm::vec2 screen) {
    return ContainsScreenPoint(rect.transform(), rect.rect(), screen);
}

std::array<glm::vec2, 4> ScreenCorners(const Transform& transform, const Rect& local) {
    const glm::mat4& m = transform.localToWorldMatrix();
    // The w of 1 makes the matrix's translation count; there is no perspective divide.
    const auto corner = [&m](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.f, 1.f)); };
    const glm::vec2 lo = local.min;
    const glm::vec2 hi = local.max();
    return {corner(lo.x, lo.y), corner(lo.x, hi.y), corner(hi.x, hi.y), corner(hi.x, lo.y)};
}

Rect ScreenBounds(const Transform& transform, const Rect& local) {
    const auto corners = ScreenCorners(transform, local);
    // Every corner is compared, since after a rotation or a mirroring any of them may be the
    // lowest or the highest.
    glm::vec2 lo = corners[0];
    glm::vec2 hi = corners[0];
    for (const glm::vec2& corner : corners) {
        lo = glm::min(lo, corner);
        hi = glm::max(hi, corner);
    }
    return Rect::FromMinMax(lo, hi);
}

bool ScreenPointToLocalPoint(const Transform& transform, glm::vec2 screen, glm::vec2& local) {
    const glm::mat4& m = transform.localToWorldMatrix();
    const glm::vec3 origin(m[3]);
    const glm::vec3 axisX(m[0]);
    const glm::vec3 axisY(m[1]);
    const glm::vec3 normal = glm::cross(axisX, axisY);
    // normal.z is the signed screen area of one local unit square. It is divided by below, so an
    // edge-on or zero-scaled rectangle stops here; the sign is ignored because mirroring turns it
    // negative.
    if (std::abs(normal.z) < kMinProjectedArea) {
        return false;
    }
    // The plane point straight behind the screen point, then its coordinates along both axes.
    const float z =
        origin.z - (normal.x * (screen.x - origin.x) + normal.y * (screen.y - origin.y)) / normal.z;
    const glm::vec3 offset = glm::vec3(screen, z) - origin;
    // Solves offset = x * axisX + y * axisY through dot products, which also holds for axes that
    // are skewed or of unequal length. With axisX (2,0,0), axisY (0,3,0) and offset (4,6,0): det
    // is 36, ox 8 and oy 18, so local is (72/36, 72/36) = (2, 2).
    const float xx = glm::dot(axisX, axisX);
    const float xy = glm::dot(axisX, axisY);
    const float yy = glm::dot(axisY, axisY);
    const float det = xx * yy - xy * xy;
    const float ox = glm::dot(axisX, offset);
    const float oy = glm::dot(axisY, offset);
    local = {(yy * ox - xy * oy) / det, (xx * oy - xy * ox) / det};
    return true;
}

bool ContainsScreenPoint(const Transform& transform, const Rect& local, glm::vec2 screen) {
    glm::vec2 point;
    // The order matters: point has no value until the conversion succeeds.
    return ScreenPointToLocalPoint(transform, screen, point) && local.Contains(point);
}

}  // namespace engine
