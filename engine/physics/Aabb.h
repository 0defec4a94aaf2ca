#pragma once

#include <glm/vec3.hpp>

namespace engine {

// Axis-aligned bounding box in world space.
struct Aabb {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};

    // Touching boxes overlap, as touching shapes do.
    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
               other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
    }
};

}  // namespace engine
