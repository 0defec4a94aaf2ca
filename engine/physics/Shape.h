#pragma once

#include <cmath>
#include <cstdint>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Aabb.h"

namespace engine {

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule };

// A collision shape in its local frame, centred on the origin. Scale is folded in by the caller.
// A capsule is the set of points within `radius` of the segment from -halfHeight to +halfHeight
// along local Y.
struct Shape {
    ShapeType type = ShapeType::Sphere;
    glm::vec3 halfExtents{0.f};  // box
    float radius = 0.f;          // sphere and capsule
    float halfHeight = 0.f;      // capsule

    static Shape Box(const glm::vec3& halfExtents) {
        return {ShapeType::Box, halfExtents, 0.f, 0.f};
    }
    static Shape Sphere(float radius) { return {ShapeType::Sphere, glm::vec3(0.f), radius, 0.f}; }
    static Shape Capsule(float radius, float halfHeight) {
        return {ShapeType::Capsule, glm::vec3(0.f), radius, halfHeight};
    }
    friend bool operator==(const Shape&, const Shape&) = default;
};

// Where a proxy is: position and rotation (normalised) in world space.
struct Pose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

// A shape placed in the world, ready for overlap tests.
struct WorldShape {
    ShapeType type = ShapeType::Sphere;
    glm::vec3 centre{0.f};
    glm::mat3 axes{1.f};  // columns: the shape's local X, Y, Z in world space
    glm::vec3 halfExtents{0.f};
    float radius = 0.f;
    float halfHeight = 0.f;

    glm::vec3 SegmentStart() const { return centre - axes[1] * halfHeight; }
    glm::vec3 SegmentEnd() const { return centre + axes[1] * halfHeight; }
};

// The shape with negative or non-finite sizes replaced by zero (logged).
Shape SanitizedShape(const Shape& shape);

// The out-of-line part of SanitizedPose: non-finite values fall back to the origin and identity
// (logged), a rotation of the wrong length is normalised.
Pose RepairedPose(const Pose& pose);

// The pose with a unit rotation. Poses from transforms are nearly always fine already, so the
// check is inline and cheap; a sum of coordinates is finite only if all of them are.
inline bool IsFinitePosition(const glm::vec3& position) {
    return std::isfinite(position.x + position.y + position.z);
}
inline bool IsSanePose(const Pose& pose) {
    const float lengthSq = glm::dot(pose.rotation, pose.rotation);
    return std::abs(lengthSq - 1.f) <= 1e-5f && IsFinitePosition(pose.position);
}
inline Pose SanitizedPose(const Pose& pose) {
    return IsSanePose(pose) ? pose : RepairedPose(pose);
}

inline void PlaceShape(const Shape& shape, const Pose& pose, WorldShape& out) {
    out.type = shape.type;
    out.centre = pose.position;
    if (shape.type != ShapeType::Sphere) {  // a sphere has no use for its axes
        out.axes = glm::mat3_cast(pose.rotation);
    }
    out.halfExtents = shape.halfExtents;
    out.radius = shape.radius;
    out.halfHeight = shape.halfHeight;
}
inline WorldShape PlaceShape(const Shape& shape, const Pose& pose) {
    WorldShape out;
    PlaceShape(shape, pose, out);
    return out;
}

// Half the size of the shape's world bounds; it depends on the axes, not on the centre.
inline glm::vec3 BoundsExtentOf(const WorldShape& shape) {
    glm::vec3 extent(shape.radius);
    if (shape.type == ShapeType::Box) {
        extent = glm::abs(shape.axes[0]) * shape.halfExtents.x +
                 glm::abs(shape.axes[1]) * shape.halfExtents.y +
                 glm::abs(shape.axes[2]) * shape.halfExtents.z;
    } else if (shape.type == ShapeType::Capsule) {
        extent += glm::abs(shape.axes[1]) * shape.halfHeight;
    }
    return extent;
}

inline Aabb BoundsAround(const glm::vec3& centre, const glm::vec3& extent) {
    return {centre - extent, centre + extent};
}

inline Aabb BoundsOf(const WorldShape& shape) {
    return BoundsAround(shape.centre, BoundsExtentOf(shape));
}

}  // namespace engine
