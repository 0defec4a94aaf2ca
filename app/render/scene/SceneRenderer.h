#pragma once

#include <array>
#include <vector>

#include "app/render/Gl.h"

#include "app/render/scene/SceneDrawList.h"

namespace app {

// Draws the scene's meshes with one instanced call per shape and pass, each from a store of its
// own: a directional light with soft ambient, distance fog into the sky colour, the gates'
// procedural patterns, then the blended meshes (translucent shells) and the glows (particles,
// trails: one batch of triangles) without depth writes. Needs a current OpenGL 3.3 core or ES 3.0
// context for its whole life.
class SceneRenderer {
public:
    static constexpr float kSky[3] = {0.36f, 0.62f, 0.86f};

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Whether the meshes' program built. The glows' program is built when the first glow is
    // drawn (or the empty passes are), as the first frames on screen have none: one that does
    // not build is logged then, and the scene is drawn without glows.
    bool ok() const { return program_ != 0; }
    // Into the current framebuffer and viewport, with depth testing of its own.
    void Draw(const SceneDrawList& list);
    // Which passes DrawEmptyPasses draws.
    enum class Passes { kOpaque, kAll };

    // Draws the passes once with nothing to show (each shape shrunk to a point, a glow of no
    // area): a driver that compiles a pass's shaders at its first draw, as a CPU rasterizer
    // does, compiles them now instead of in the first frame that shows a translucent mesh or a
    // glow. Leaves the framebuffer as it was.
    void DrawEmptyPasses(Passes passes = Passes::kAll);

private:
    // One pass's drawing of a shape: the mesh's vertices with a store of instances of its own.
    struct InstancedPass {
        GLuint vertexArray = 0;
        GLuint instanceBuffer = 0;
    };
    struct ShapeMesh {
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        std::array<InstancedPass, 2> passes{};  // by MeshPass
    };

    // Where one shape's instances of one pass sit in staged_.
    struct InstanceRange {
        GLsizei first = 0;
        GLsizei count = 0;
    };

    // Groups the view's instances by pass and shape into staged_, the opaque ones nearest first.
    void StageInstances(const SceneDrawList& list);
    static void SetUpPass(const ShapeMesh& mesh, InstancedPass& pass);
    void DrawInstances(const ShapeMesh& mesh, MeshPass pass, InstanceRange range);
    // Builds the glows' program and stream on the first call; whether they are there.
    bool GlowReady();
    void DrawGlows(const SceneDrawList& list);

    GLuint program_ = 0;
    GLint viewProjectionUniform_ = -1;
    GLint cameraUniform_ = -1;
    GLint skyUniform_ = -1;
    std::array<ShapeMesh, SceneDrawList::kMeshCount> meshes_{};
    // The view's instances, opaque then blended, shape by shape.
    std::vector<MeshInstance> staged_;
    std::array<InstanceRange, SceneDrawList::kMeshCount> opaqueRanges_{};
    std::array<InstanceRange, SceneDrawList::kMeshCount> blendedRanges_{};
    // Particles and trails, one stream of world-space triangles.
    GLuint glowProgram_ = 0;
    GLint glowViewProjectionUniform_ = -1;
    GLuint glowVertexArray_ = 0;
    GLuint glowBuffer_ = 0;
    bool glowTried_ = false;
};

}  // namespace app
