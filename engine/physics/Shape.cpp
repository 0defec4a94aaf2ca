/*
 * Makes shapes and poses usable for placing. SanitizedShape checks just the sizes that the shape's
 * type uses, and RepairedPose treats position and rotation separately, so one bad half does not
 * discard the other. Bad values are logged and replaced, while a rotation that merely has the
 * wrong length is rescaled silently.
 */
#include "engine/physics/Shape.h"

#include <cmath>

#include <spdlog/spdlog.h>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

bool IsSize(float value) {
    return std::isfinite(value) && value >= 0.f;
}

float SanitizedSize(float value, const char* what) {
    if (IsSize(value)) {
        return value;
    }
    spdlog::error("physics: shape {} {} is not a non-negative number; using 0", what, value);
    return 0.f;
}

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Shape SanitizedShape(const Shape& shape) {
    Shape out = shape;
    switch (shape.type) {
        case ShapeType::Box:
            out.halfExtents = {SanitizedSize(shape.halfExtents.x, "half extent x"),
                               SanitizedSize(shape.halfExtents.y, "half extent y"),
                               SanitizedSize(shape.halfExtents.z, "half extent z")};
            break;
        case ShapeType::Sphere:
            out.radius = SanitizedSize(shape.radius, "radius");
            break;
        case ShapeType::Capsule:
            out.radius = SanitizedSize(shape.radius, "radius");
            out.halfHeight = SanitizedSize(shape.halfHeight, "half height");
            break;
        default:
            spdlog::error("physics: unknown shape type {}; using an empty sphere",
                          static_cast<int>(shape.type));
            // Radius 0 leaves a single point, which can still touch other shapes.
            out = Shape::Sphere(0.f);
            break;
    }
    return out;
}

Pose RepairedPose(const Pose& pose) {
    Pose out = pose;
    // Tested per coordinate, so a position with finite coordinates whose sum overflowed in
    // IsFinitePosition is kept.
    if (!IsFinite(pose.position)) {
        spdlog::error("physics: position ({}, {}, {}) is not finite; using the origin",
                      pose.position.x, pose.position.y, pose.position.z);
        out.position = glm::vec3(0.f);
    }
    const float lengthSq = glm::dot(pose.rotation, pose.rotation);
    // This is the squared length, so the limit means a length below 1e-6. Components so large that
    // their squares overflow also end up here.
    if (!std::isfinite(lengthSq) || lengthSq < 1e-12f) {
        spdlog::error("physics: rotation ({}, {}, {}, {}) is not a rotation; using identity",
                      pose.rotation.w, pose.rotation.x, pose.rotation.y, pose.rotation.z);
        out.rotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    } else {
        // A rotation of (2, 0, 0, 0) has squared length 4 and is divided by 2.
        out.rotation = pose.rotation / std::sqrt(lengthSq);
    }
    return out;
}

}  // namespace engine
