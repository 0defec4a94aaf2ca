/*
 * Halves the scaled edge lengths, because Shape::Box takes half extents.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

Shape BoxCollider::ScaledShape(const glm::vec3& lossyScale) const {
    return Shape::Box(size * lossyScale * 0.5f);
}

}  // namespace engine
