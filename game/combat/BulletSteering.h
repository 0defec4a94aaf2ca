#pragma once

#include <glm/vec3.hpp>

namespace game {

// The turn of the homing shots: the heading swings toward `to` at up to maximumRotationSpeed
// degrees a second, scaled by currentVelocity / maximumVelocity (no turn at all while that is 0).
struct BulletSteering {
    // Below this many seconds of turning left, the heading snaps onto `to`.
    static constexpr float kSnapTurnTime = 0.001f;

    // Degrees between two unit directions.
    static float Angle(const glm::vec3& from, const glm::vec3& to);

    // The heading after dt seconds of turning from `from` toward `to` (both unit length).
    static glm::vec3 Turn(const glm::vec3& from, const glm::vec3& to, float maximumRotationSpeed,
                          float currentVelocity, float maximumVelocity, float dt);
};

}  // namespace game
