#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/MeshRenderer.h"

namespace app {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles, counter-clockwise seen from outside
};

// The procedural shapes, each filling the unit cube centred on the origin: a box, a sphere of
// diameter 1, a cylinder of diameter 1 along Y, and a 1 × 1 plane in XZ facing +Y. Capsules are
// drawn as a cylinder with two spheres, so they have no mesh of their own.
MeshData BuildMesh(engine::MeshShape shape);

}  // namespace app
