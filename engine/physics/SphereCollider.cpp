/*
 * Sizes the sphere so that it stays round under a non-uniform scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

Shape SphereCollider::ScaledShape(const glm::vec3& lossyScale) const {
    return Shape::Sphere(radius * std::max({lossyScale.x, lossyScale.y, lossyScale.z}));
}

}  // namespace engine
