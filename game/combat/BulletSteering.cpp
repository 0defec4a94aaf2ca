/*
 * Turns a heading by a limited angle per step. Turn converts the remaining angle into the seconds
 * needed at the current rate, then moves along the arc by the share of that time dt covers.
 */
#include "game/combat/BulletSteering.h"

#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace game {

namespace {

// Spherical interpolation between two unit directions, t clamped to [0, 1].
glm::vec3 Slerp(const glm::vec3& from, const glm::vec3& to, float t) {
    t = glm::clamp(t, 0.f, 1.f);
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float angle = std::acos(glm::clamp(glm::dot(from, to), -1.f, 1.f));
    const float sine = std::sin(angle);
    // Equal or opposite directions have a sine near 0, which would blow up the divisions below.
    if (sine < 1e-5f) {
        return to;
    }
    return (std::sin((1.f - t) * angle) / sine) * from + (std::sin(t * angle) / sine) * to;
}

}  // namespace

float BulletSteering::Angle(const glm::vec3& from, const glm::vec3& to) {
    return glm::degrees(std::acos(glm::clamp(glm::dot(from, to), -1.f, 1.f)));
}

glm::vec3 BulletSteering::Turn(const glm::vec3& from, const glm::vec3& to,
                               float maximumRotationSpeed, float currentVelocity,
                               float maximumVelocity, float dt) {
    const float share = maximumVelocity > 0.f ? currentVelocity / maximumVelocity : 1.f;
    const float rate = maximumRotationSpeed * share;
    const float turnTime =
        rate > 0.f ? Angle(from, to) / rate : std::numeric_limits<float>::infinity();
    if (turnTime < kSnapTurnTime) {
        return to;
    }
    // For 90 degrees at 180 a second, turnTime is 0.5; a dt of 0.1 gives t = 0.2, an 18 degree
    // turn.
    return glm::normalize(Slerp(from, to, dt / turnTime));
}

}  // namespace game
