#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// Scaled by the largest axis of the object's lossy scale.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

protected:
    Shape ScaledShape(const glm::vec3& lossyScale) const override;
    glm::vec4 SizeFields() const override { return {radius, 0.f, 0.f, 0.f}; }
};

}  // namespace engine
