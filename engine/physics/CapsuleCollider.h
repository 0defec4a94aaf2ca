#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; height is end to end, caps included (a height below twice the
// radius leaves a sphere). The radius scales with the larger of the two other axes.
class CapsuleCollider final : public Collider {
public:
    enum Direction { kAlongX = 0, kAlongY = 1, kAlongZ = 2 };

    float radius = 0.5f;
    float height = 2.f;
    int direction = kAlongY;

protected:
    Shape ScaledShape(const glm::vec3& lossyScale) const override;
    glm::quat ShapeRotation() const override;
    glm::vec4 SizeFields() const override {
        return {radius, height, static_cast<float>(direction), 0.f};
    }
};

}  // namespace engine
