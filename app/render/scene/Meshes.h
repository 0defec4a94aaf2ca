#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/MeshRenderer.h"

namespace app {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    // -1 or +1 on the two halves of a capsule, which the instance's stretch moves apart along
    // Y; 0 elsewhere.
    float stretch = 0.f;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles, counter-clockwise seen from outside
};

// The procedural shapes, each filling the unit cube centred on the origin: a box, a sphere of
// diameter 1, a cylinder of diameter 1 along Y, a 1 × 1 plane in XZ facing +Y, and a capsule:
// a sphere of diameter 1 cut at its equator, whose halves the instance's stretch pulls apart
// with a band of side between them. Spheres and capsules also come coarse, for those that
// cover few pixels; the other shapes are the same at either detail.
enum class MeshDetail : std::uint8_t { kFine, kCoarse };
MeshData BuildMesh(engine::MeshShape shape, MeshDetail detail = MeshDetail::kFine);

// The renderer's meshes: one a shape, in engine::MeshShape's order, then the coarse sphere and
// capsule. MeshSlot is where a shape at a detail is kept.
constexpr std::size_t kCoarseSphereSlot = 5;
constexpr std::size_t kCoarseCapsuleSlot = 6;
constexpr std::size_t kMeshSlots = 7;
std::size_t MeshSlot(engine::MeshShape shape, MeshDetail detail);

}  // namespace app
