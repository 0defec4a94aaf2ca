/*
 * Sizes a capsule from its fields and the lossy scale, and gives the turn that lays it along the
 * chosen axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

bool IsValidDirection(int direction) {
    return direction >= CapsuleCollider::kAlongX && direction <= CapsuleCollider::kAlongZ;
}

}  // namespace

Shape CapsuleCollider::ScaledShape(const glm::vec3& lossyScale) const {
    int axis = direction;
    if (!IsValidDirection(axis)) {
        spdlog::error("physics: capsule direction {} on '{}' is not 0, 1 or 2; using 1 (Y)",
                      direction, gameObject().name());
        axis = kAlongY;
    }
    // With direction Y, radius 0.5, height 2 and scale (1, 3, 2), radial is 2, the radius 1 and
    // the height 6, so the half segment is 3 - 1 = 2.
    const float radial = std::max(lossyScale[(axis + 1) % 3], lossyScale[(axis + 2) % 3]);
    const float scaledRadius = radius * radial;
    const float scaledHeight = height * lossyScale[axis];
    return Shape::Capsule(scaledRadius, std::max(0.f, 0.5f * scaledHeight - scaledRadius));
}

glm::quat CapsuleCollider::ShapeRotation() const {
    // The shape's own axis is Y; turn it onto the chosen one.
    switch (direction) {
        case kAlongX:
            return glm::angleAxis(glm::radians(-90.f), glm::vec3(0.f, 0.f, 1.f));
        case kAlongZ:
            return glm::angleAxis(glm::radians(90.f), glm::vec3(1.f, 0.f, 0.f));
        // Covers Y and invalid directions alike, matching the fallback in ScaledShape.
        default:
            return glm::quat(1.f, 0.f, 0.f, 0.f);
    }
}

}  // namespace engine
