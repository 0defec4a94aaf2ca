#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.f};  // full edge lengths in the object's local space

protected:
    Shape ScaledShape(const glm::vec3& lossyScale) const override;
    glm::vec4 SizeFields() const override { return {size, 0.f}; }
};

}  // namespace engine
