#include "app/render/scene/Meshes.h"

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

namespace app {

namespace {

constexpr float kPi = 3.14159265358979f;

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
    AddQuad(mesh, {-h, -h, h}, {2 * h, 0, 0}, {0, 2 * h, 0});   // +Z
    AddQuad(mesh, {h, -h, -h}, {-2 * h, 0, 0}, {0, 2 * h, 0});  // -Z
    AddQuad(mesh, {h, -h, h}, {0, 0, -2 * h}, {0, 2 * h, 0});   // +X
    AddQuad(mesh, {-h, -h, -h}, {0, 0, 2 * h}, {0, 2 * h, 0});  // -X
    AddQuad(mesh, {-h, h, h}, {2 * h, 0, 0}, {0, 0, -2 * h});   // +Y
    AddQuad(mesh, {-h, -h, -h}, {2 * h, 0, 0}, {0, 0, 2 * h});  // -Y
    return mesh;
}

// Few enough vertices that hundreds of heads and bullets stay cheap on a CPU rasterizer.
constexpr int kSphereRings = 6;
constexpr int kSphereSegments = 10;

// Rings of a sphere of diameter 1 from its top down: for each, its polar angle as a ring
// index and its stretch. Each ring is joined to the next by a band of triangles. A pole is one
// vertex and a ring closes on its first vertex, so no vertex is shaded twice and no triangle is
// empty.
MeshData RingedSphere(std::initializer_list<std::pair<int, float>> rings) {
    MeshData mesh;
    std::vector<int> starts;
    std::vector<bool> poles;
    for (const auto& [ring, stretch] : rings) {
        const bool pole = ring == 0 || ring == kSphereRings;
        starts.push_back(static_cast<int>(mesh.vertices.size()));
        poles.push_back(pole);
        const float phi = kPi * static_cast<float>(ring) / kSphereRings;
        for (int segment = 0; segment < (pole ? 1 : kSphereSegments); ++segment) {
            const float theta = 2.f * kPi * static_cast<float>(segment) / kSphereSegments;
            const glm::vec3 normal(std::sin(phi) * std::cos(theta), std::cos(phi),
                                   std::sin(phi) * std::sin(theta));
            mesh.vertices.push_back({normal * 0.5f, normal, stretch});
        }
    }
    const auto vertex = [&](std::size_t ring, int segment) {
        return static_cast<std::uint16_t>(starts[ring] +
                                          (poles[ring] ? 0 : segment % kSphereSegments));
    };
    for (std::size_t upper = 0; upper + 1 < starts.size(); ++upper) {
        const std::size_t lower = upper + 1;
        for (int segment = 0; segment < kSphereSegments; ++segment) {
            const std::uint16_t a = vertex(upper, segment);
            const std::uint16_t aNext = vertex(upper, segment + 1);
            const std::uint16_t b = vertex(lower, segment);
            const std::uint16_t bNext = vertex(lower, segment + 1);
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

MeshData Sphere() {
    return RingedSphere({{0, 0.f}, {1, 0.f}, {2, 0.f}, {3, 0.f}, {4, 0.f}, {5, 0.f}, {6, 0.f}});
}

// The equator appears twice, once on each half, so that the band between them is the side.
MeshData Capsule() {
    return RingedSphere(
        {{0, 1.f}, {1, 1.f}, {2, 1.f}, {3, 1.f}, {3, -1.f}, {4, -1.f}, {5, -1.f}, {6, -1.f}});
}

MeshData Cylinder() {
    constexpr int kSegments = 12;
    MeshData mesh;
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
    AddQuad(mesh, {-0.5f, 0.f, 0.5f}, {1.f, 0.f, 0.f}, {0.f, 0.f, -1.f});
    return mesh;
}

}  // namespace

MeshData BuildMesh(engine::MeshShape shape) {
    switch (shape) {
        case engine::MeshShape::Box:
            return Box();
        case engine::MeshShape::Sphere:
            return Sphere();
        case engine::MeshShape::Cylinder:
            return Cylinder();
        case engine::MeshShape::Plane:
            return Plane();
        case engine::MeshShape::Capsule:
            return Capsule();
    }
    return {};
}

}  // namespace app
