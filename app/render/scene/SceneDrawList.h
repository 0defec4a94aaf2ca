#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/render/scene/Meshes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Color.h"

namespace app {

// One mesh to draw: its model matrix, colour and surface.
struct MeshInstance {
    glm::mat4 model{1.f};
    glm::vec4 color{1.f};
    float unlit = 0.f;    // 1: colour as is, no light
    float pattern = 0.f;  // 0 plain, 1 the adding gate's chevrons, 2 the reducing gate's bars
    float stretch = 0.f;  // a capsule's: how far each half moves from the centre, in model units
};

// Which pass draws a mesh: opaque ones first, then the translucent ones blended over them.
enum class MeshPass : std::uint8_t { kOpaque, kBlended };

// A mesh instance with the slot (see MeshSlot) and pass that draw it.
struct DrawnMesh {
    MeshInstance instance;
    std::uint8_t slot = 0;
    MeshPass pass = MeshPass::kOpaque;
};

// One corner of a glow quad (particles, trails), already in world space.
struct GlowVertex {
    glm::vec3 position{0.f};
    glm::vec4 color{1.f};
};

// Appends the two triangles of the quad a, b, c, d (in order round its edge) to `out`.
void AppendGlowQuad(std::vector<GlowVertex>& out, const glm::vec3& a, const glm::vec3& b,
                    const glm::vec3& c, const glm::vec3& d, const glm::vec4& color);

// A 3D label brought to the screen: where its centre lands (pixels, origin bottom-left), how
// tall its letters are there, and how far it is (far labels are drawn first). Its letters are
// tested against the scene's depth at ndcDepth, so that walls and gates in front hide them. One
// that gives way is placed after the others (see engine::TextMesh::givesWay).
struct ScreenLabel {
    glm::vec2 position{0.f};
    float pixelSize = 0.f;
    float depth = 0.f;
    float ndcDepth = 0.f;
    engine::Color color;
    std::string text;
    bool givesWay = false;
};

// What the scene renderer draws this frame, gathered from the scene without touching it.
struct SceneDrawList {
    static constexpr std::size_t kMeshCount = kMeshSlots;

    // Every mesh in the order it was added; the renderer groups them by pass and slot.
    std::vector<DrawnMesh> meshes;
    // Particles and trails: unlit, blended, drawn in one batch after the meshes.
    std::vector<GlowVertex> glows;
    std::vector<ScreenLabel> labels;
    glm::mat4 viewProjection{1.f};
    glm::vec3 cameraPosition{0.f};
    bool hasCamera = false;
    // The meshes are wound counter-clockwise seen from outside in a right-handed frame: a
    // left-handed camera (the game's) shows their front faces clockwise.
    bool frontFacesClockwise = true;

    void Clear();
    void Add(MeshPass pass, std::size_t slot, const MeshInstance& instance);
    // Room for `count` meshes, so that a view of up to that many adds them without allocating.
    void MakeRoom(std::size_t count) { meshes.reserve(count); }
    std::size_t instanceCount() const { return meshes.size(); }
    // The instances one pass draws from one slot, in the order they were added.
    std::vector<MeshInstance> InstancesOf(MeshPass pass, std::size_t slot) const;
};

}  // namespace app
