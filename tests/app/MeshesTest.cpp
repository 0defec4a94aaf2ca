/*
 * Checks the geometry of the built meshes without drawing them. One parameterized test walks the
 * triangles of a shape, collects their directed edges by position and then looks for the opposite
 * of each edge. A second test compares the coarse spheres and capsules with the fine ones, in
 * vertex count, extent and mesh slot.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "app/render/scene/Meshes.h"

namespace app {
namespace meshes_test {

using engine::MeshShape;

struct ClosedShape {
    const char* name;
    MeshShape shape;
    MeshDetail detail = MeshDetail::kFine;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClosedShape; a failure then prints the name instead of raw bytes.
void PrintTo(const ClosedShape& shape, std::ostream* out) {
    *out << shape.name;
}

class ClosedMeshTest : public ::testing::TestWithParam<ClosedShape> {};

// Every edge (by position: a box's faces share corners but not normals) is walked once each
// way, every triangle has an area and faces away from the centre, and the normals point out:
// the shape is closed and wound one way, so culling back faces hides nothing that shows. A
// capsule is checked with its halves pulled apart.
TEST_P(ClosedMeshTest, IsClosedWoundOutwardsAndHasNoEmptyTriangle) {
    const MeshData mesh = BuildMesh(GetParam().shape, GetParam().detail);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Moves a vertex up or down by half its stretch, which opens the gap between a capsule's
    // halves. The checked at() throws on an index beyond the vertices.
    const auto placed = [&](std::uint16_t index) {
        const MeshVertex& vertex = mesh.vertices.at(index);
        return vertex.position + glm::vec3(0.f, vertex.stretch * 0.5f, 0.f);
    };
    // Rounds to steps of 0.0001, so corners computed by different faces compare equal in spite of
    // float error: 0.5 and 0.500001 both give 5000.
    const auto key = [](const glm::vec3& p) {
        return std::array<long, 3>{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                                   std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const std::array<glm::vec3, 3> corner = {
            placed(mesh.indices[i]), placed(mesh.indices[i + 1]), placed(mesh.indices[i + 2])};
        const glm::vec3 normal = glm::cross(corner[1] - corner[0], corner[2] - corner[0]);
        // The cross product is twice the triangle's area, so this refuses triangles that collapse
        // to a line or a point.
        ASSERT_GT(glm::length(normal), 1e-5f) << "triangle " << i / 3;
        const glm::vec3 centroid = (corner[0] + corner[1] + corner[2]) / 3.f;
        // The shapes are centred on the origin, so the centroid also serves as the direction
        // outwards.
        EXPECT_GT(glm::dot(normal, centroid), 0.f) << "triangle " << i / 3 << " faces inwards";
        for (int k = 0; k < 3; ++k) {
            ++edges[{key(corner[k]), key(corner[(k + 1) % 3])}];
            EXPECT_GT(glm::dot(mesh.vertices[mesh.indices[i + k]].normal, centroid), 0.f);
        }
    }
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "an edge walked twice the same way";
        // Neighbours wound alike walk their shared edge in opposite directions: a->b in one
        // triangle needs b->a in the other. A missing partner means a hole.
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "an open edge";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedMeshTest,
    ::testing::Values(ClosedShape{"Box", MeshShape::Box}, ClosedShape{"Sphere", MeshShape::Sphere},
                      ClosedShape{"Cylinder", MeshShape::Cylinder},
                      ClosedShape{"Capsule", MeshShape::Capsule},
                      ClosedShape{"CoarseSphere", MeshShape::Sphere, MeshDetail::kCoarse},
                      ClosedShape{"CoarseCapsule", MeshShape::Capsule, MeshDetail::kCoarse}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshDetailTest, CoarseSpheresAndCapsulesHaveFewerVerticesAndTheSameExtent) {
    for (const MeshShape shape : {MeshShape::Sphere, MeshShape::Capsule}) {
        const MeshData fine = BuildMesh(shape, MeshDetail::kFine);
        const MeshData coarse = BuildMesh(shape, MeshDetail::kCoarse);
        // Coarse must stay below two thirds of fine, in whole numbers: against 100 fine vertices,
        // 66 pass (198 < 200) and 67 fail (201).
        EXPECT_LT(coarse.vertices.size() * 3, fine.vertices.size() * 2);
        float top = 0.f;
        float side = 0.f;
        for (const MeshVertex& vertex : coarse.vertices) {
            top = std::max(top, vertex.position.y);
            side = std::max(side, vertex.position.x);
        }
        EXPECT_FLOAT_EQ(top, 0.5f);
        EXPECT_FLOAT_EQ(side, 0.5f) << "the equator is kept";
    }
    // Both details of a box share one slot, while a sphere's coarse mesh needs a slot of its own.
    EXPECT_EQ(MeshSlot(MeshShape::Box, MeshDetail::kCoarse),
              MeshSlot(MeshShape::Box, MeshDetail::kFine));
    EXPECT_NE(MeshSlot(MeshShape::Sphere, MeshDetail::kCoarse),
              MeshSlot(MeshShape::Sphere, MeshDetail::kFine));
}

}  // namespace meshes_test
}  // namespace app
