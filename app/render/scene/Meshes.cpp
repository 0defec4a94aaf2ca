/*
 * Builds the triangle meshes of the engine's basic shapes, centred on the origin and one unit
 * across, with their triangles counter-clockwise seen from outside. BuildMesh picks the builder;
 * flat faces go through AddQuad, while spheres and capsules share RingedSphere and differ in the
 * list of rings they pass. Only those two depend on the detail, which is why MeshSlot sets their
 * coarse forms apart.
 */
#include "app/render/scene/Meshes.h"

#include <cmath>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

namespace app {

namespace {

constexpr float kPi = 3.14159265358979f;

// The face looks along u x v, so swapping the two turns it round; parallel edges would leave no
// normal. Each quad has four vertices of its own to keep its normal flat. The third quad of a box
// starts at vertex 8 and adds 8 9 10, 8 10 11.
void AddQuad(MeshData& mesh, glm::vec3 corner, glm::vec3 u, glm::vec3 v) {
    const glm::vec3 normal = glm::normalize(glm::cross(u, v));
    const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    mesh.vertices.push_back({corner, normal});
    mesh.vertices.push_back({corner + u, normal});
    mesh.vertices.push_back({corner + u + v, normal});
    mesh.vertices.push_back({corner + v, normal});
    for (const int i : {0, 1, 2, 0, 2, 3}) {
        mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
    }
}

MeshData Box() {
    MeshData mesh;
    const float h = 0.5f;
    // In each call the cross product of the two edges points along the axis named at the end of
    // the line. The six faces make 24 vertices and 36 indices.
    AddQuad(mesh, {-h, -h, h}, {2 * h, 0, 0}, {0, 2 * h, 0});   // +Z
    AddQuad(mesh, {h, -h, -h}, {-2 * h, 0, 0}, {0, 2 * h, 0});  // -Z
    AddQuad(mesh, {h, -h, h}, {0, 0, -2 * h}, {0, 2 * h, 0});   // +X
    AddQuad(mesh, {-h, -h, -h}, {0, 0, 2 * h}, {0, 2 * h, 0});  // -X
    AddQuad(mesh, {-h, h, h}, {2 * h, 0, 0}, {0, 0, -2 * h});   // +Y
    AddQuad(mesh, {-h, -h, -h}, {2 * h, 0, 0}, {0, 0, 2 * h});  // -Y
    return mesh;
}

// How finely a sphere is cut: rings from pole to pole, segments round each ring. Few enough
// that hundreds of heads and bullets stay cheap on a CPU rasterizer.
struct SphereCuts {
    int rings;
    int segments;
};

SphereCuts CutsFor(MeshDetail detail) {
    // The ring counts have to be even: Capsule takes rings / 2 as the equator, which is a true
    // ring only then.
    return detail == MeshDetail::kFine ? SphereCuts{6, 10} : SphereCuts{4, 8};
}

// Rings of a sphere of diameter 1 from its top down: for each, its polar angle as a ring
// index and its stretch. Each ring is joined to the next by a band of triangles. A pole is one
// vertex and a ring closes on its first vertex, so no vertex is shaded twice and no triangle is
// empty.
MeshData RingedSphere(SphereCuts cuts, const std::vector<std::pair<int, float>>& rings) {
    MeshData mesh;
    // Both lists go by position in rings, not by ring number, because a capsule names its equator
    // twice.
    std::vector<int> starts;
    std::vector<bool> poles;
    for (const auto& [ring, stretch] : rings) {
        const bool pole = ring == 0 || ring == cuts.rings;
        starts.push_back(static_cast<int>(mesh.vertices.size()));
        poles.push_back(pole);
        // The angle runs from 0 at the top to pi at the bottom, so ring 3 of 6 is the equator.
        const float phi = kPi * static_cast<float>(ring) / static_cast<float>(cuts.rings);
        for (int segment = 0; segment < (pole ? 1 : cuts.segments); ++segment) {
            const float theta =
                2.f * kPi * static_cast<float>(segment) / static_cast<float>(cuts.segments);
            const glm::vec3 normal(std::sin(phi) * std::cos(theta), std::cos(phi),
                                   std::sin(phi) * std::sin(theta));
            // The stretch is only stored beside the vertex; the position stays on the sphere.
            mesh.vertices.push_back({normal * 0.5f, normal, stretch});
        }
    }
    // The remainder closes the ring: with 10 segments, segment 10 is vertex 0 again. At a pole
    // every segment leads to its one vertex.
    const auto vertex = [&](std::size_t ring, int segment) {
        return static_cast<std::uint16_t>(starts[ring] +
                                          (poles[ring] ? 0 : segment % cuts.segments));
    };
    for (std::size_t upper = 0; upper + 1 < starts.size(); ++upper) {
        const std::size_t lower = upper + 1;
        for (int segment = 0; segment < cuts.segments; ++segment) {
            const std::uint16_t a = vertex(upper, segment);
            const std::uint16_t aNext = vertex(upper, segment + 1);
            const std::uint16_t b = vertex(lower, segment);
            const std::uint16_t bNext = vertex(lower, segment + 1);
            // At an upper pole a and aNext are the same vertex, and at a lower pole b and bNext
            // are, so one triangle of the pair would have no area. A fine sphere comes to 52
            // vertices and 100 triangles.
            if (!poles[upper]) {
                mesh.indices.insert(mesh.indices.end(), {a, aNext, b});
            }
            if (!poles[lower]) {
                mesh.indices.insert(mesh.indices.end(), {aNext, bNext, b});
            }
        }
    }
    return mesh;
}

MeshData Sphere(MeshDetail detail) {
    const SphereCuts cuts = CutsFor(detail);
    std::vector<std::pair<int, float>> rings;
    for (int ring = 0; ring <= cuts.rings; ++ring) {
        rings.emplace_back(ring, 0.f);
    }
    return RingedSphere(cuts, rings);
}

// The equator appears twice, once on each half, so that the band between them is the side.
MeshData Capsule(MeshDetail detail) {
    const SphereCuts cuts = CutsFor(detail);
    std::vector<std::pair<int, float>> rings;
    // With 6 rings the list is 0 1 2 3 with stretch 1, then 3 4 5 6 with stretch -1. The band
    // between the two equators has no height until the stretch is applied.
    for (int ring = 0; ring <= cuts.rings / 2; ++ring) {
        rings.emplace_back(ring, 1.f);
    }
    for (int ring = cuts.rings / 2; ring <= cuts.rings; ++ring) {
        rings.emplace_back(ring, -1.f);
    }
    return RingedSphere(cuts, rings);
}

MeshData Cylinder() {
    constexpr int kSegments = 12;
    MeshData mesh;
    // One column more than there are segments: the first is repeated at the end, so the indices
    // below need no wrapping. Even vertices are at the bottom, odd ones at the top, 26 in all.
    for (int segment = 0; segment <= kSegments; ++segment) {
        const float theta = 2.f * kPi * static_cast<float>(segment) / kSegments;
        const glm::vec3 normal(std::cos(theta), 0.f, std::sin(theta));
        mesh.vertices.push_back({normal * 0.5f + glm::vec3(0, -0.5f, 0), normal});
        mesh.vertices.push_back({normal * 0.5f + glm::vec3(0, 0.5f, 0), normal});
    }
    for (int segment = 0; segment < kSegments; ++segment) {
        const int a = segment * 2;
        for (const int i : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) {
            mesh.indices.push_back(static_cast<std::uint16_t>(i));
        }
    }
    // The caps cannot share the side's vertices, since their normals point along y.
    for (const float y : {0.5f, -0.5f}) {
        const glm::vec3 normal(0.f, y > 0 ? 1.f : -1.f, 0.f);
        const auto centre = static_cast<std::uint16_t>(mesh.vertices.size());
        mesh.vertices.push_back({{0.f, y, 0.f}, normal});
        for (int segment = 0; segment <= kSegments; ++segment) {
            const float theta = 2.f * kPi * static_cast<float>(segment) / kSegments;
            mesh.vertices.push_back({{0.5f * std::cos(theta), y, 0.5f * std::sin(theta)}, normal});
        }
        for (int segment = 0; segment < kSegments; ++segment) {
            const auto a = static_cast<std::uint16_t>(centre + 1 + segment);
            const auto b = static_cast<std::uint16_t>(a + 1);
            // The angle runs from +x towards +z, which is clockwise seen from above, so the top
            // takes its rim vertices in reverse. For the first top triangle that is 26 28 27.
            if (y > 0) {
                mesh.indices.insert(mesh.indices.end(), {centre, b, a});
            } else {
                mesh.indices.insert(mesh.indices.end(), {centre, a, b});
            }
        }
    }
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    // A single face that looks along +Y; it has no underside.
    AddQuad(mesh, {-0.5f, 0.f, 0.5f}, {1.f, 0.f, 0.f}, {0.f, 0.f, -1.f});
    return mesh;
}

}  // namespace

MeshData BuildMesh(engine::MeshShape shape, MeshDetail detail) {
    switch (shape) {
        case engine::MeshShape::Box:
            return Box();
        case engine::MeshShape::Sphere:
            return Sphere(detail);
        case engine::MeshShape::Cylinder:
            return Cylinder();
        case engine::MeshShape::Plane:
            return Plane();
        case engine::MeshShape::Capsule:
            return Capsule(detail);
    }
    // Reached only by a value outside the cases above, which gets an empty mesh.
    return {};
}

std::size_t MeshSlot(engine::MeshShape shape, MeshDetail detail) {
    if (detail == MeshDetail::kCoarse) {
        if (shape == engine::MeshShape::Sphere) {
            return kCoarseSphereSlot;
        }
        if (shape == engine::MeshShape::Capsule) {
            return kCoarseCapsuleSlot;
        }
    }
    // Shapes that ignore the detail share one slot for both levels. The coarse slots must differ
    // from every shape's own number, or two meshes would claim the same slot.
    return static_cast<std::size_t>(shape);
}

}  // namespace app
