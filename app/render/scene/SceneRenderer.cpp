/*
 * Draws a SceneDrawList with OpenGL: opaque meshes, then translucent ones, then glow quads. The
 * constructor uploads the mesh of each slot once and gives each of its passes a vertex array and
 * an instance buffer. For each list, StageInstances groups the instances into one array with a
 * range per pass and slot, and DrawInstances uploads a range and draws it with one instanced call.
 * The glow program and its buffers are made when glows are first drawn. The GL context that made
 * these objects must be current for drawing and destruction too.
 */
#include "app/render/scene/SceneRenderer.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/norm.hpp>

#include "app/render/GlProgram.h"
#include "app/render/scene/Meshes.h"

namespace app {

namespace {

// These numbers must match the layout locations in kVertexBody. A mat4 attribute takes four
// locations in a row, so the next free one after kModel is 6.
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kModel = 2;  // four columns: 2..5
constexpr GLuint kColor = 6;
constexpr GLuint kSurface = 7;
constexpr GLuint kStretch = 8;

// iSurface carries an instance's unlit, pattern and stretch values. The stretch is added before
// the model matrix, so it is in model units, and vLocal includes it.
constexpr const char* kVertexBody = R"(
precision highp float;
uniform mat4 uViewProjection;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec3 iSurface;
layout(location = 8) in float aStretch;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec4 vColor;
out vec2 vSurface;
void main() {
    vec3 local = aPosition + vec3(0.0, aStretch * iSurface.z, 0.0);
    vec4 world = iModel * vec4(local, 1.0);
    vWorld = world.xyz;
    vLocal = local;
    vNormal = mat3(iModel) * aNormal;
    vColor = iColor;
    vSurface = iSurface.xy;
    gl_Position = uViewProjection * world;
}
)";

// The unlit flag and pattern number arrive as floats and are told apart at the halfway points.
// Light varies between 0.5 and 1.05 of the colour, the absolute value lighting a face turned away
// as much as one turned towards. Fog starts at 90 units and is full at 250, so at 170 the colour
// is half sky; alpha is left as it was.
constexpr const char* kFragmentBody = R"(
precision mediump float;
uniform vec3 uCamera;
uniform vec3 uSky;
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec4 vColor;
in vec2 vSurface;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 colour = vColor.rgb;
    if (vSurface.y > 0.5) {
        // Gate panels: chevrons pointing up for adding gates, bars for reducing ones.
        float band = vSurface.y < 1.5 ? fract((vLocal.y - abs(vLocal.x)) * 4.0)
                                      : fract(vLocal.y * 5.0);
        colour *= band < 0.5 ? 1.0 : 0.8;
    }
    if (vSurface.x < 0.5) {
        vec3 n = normalize(vNormal);
        vec3 light = normalize(vec3(0.35, 1.0, -0.45));
        float diffuse = abs(dot(n, light));
        colour *= 0.5 + 0.55 * diffuse;
    }
    float fog = clamp((distance(vWorld, uCamera) - 90.0) / 160.0, 0.0, 1.0);
    fragColor = vec4(mix(colour, uSky, fog), vColor.a);
}
)";

constexpr const char* kGlowVertexBody = R"(
precision highp float;
uniform mat4 uViewProjection;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kGlowFragmentBody = R"(
precision mediump float;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The mesh kept in slot (see MeshSlot).
MeshData BuildSlot(std::size_t slot) {
    // The slots below the coarse ones are MeshShape's own values, so the cast at the end relies on
    // that enum's order and on the coarse slots coming after it.
    if (slot == kCoarseSphereSlot) {
        return BuildMesh(engine::MeshShape::Sphere, MeshDetail::kCoarse);
    }
    if (slot == kCoarseCapsuleSlot) {
        return BuildMesh(engine::MeshShape::Capsule, MeshDetail::kCoarse);
    }
    return BuildMesh(static_cast<engine::MeshShape>(slot));
}

}  // namespace

SceneRenderer::SceneRenderer() {
    program_ = BuildGlProgram(kVertexBody, kFragmentBody, "scene");
    if (program_ == 0) {
        return;
    }
    viewProjectionUniform_ = glGetUniformLocation(program_, "uViewProjection");
    cameraUniform_ = glGetUniformLocation(program_, "uCamera");
    skyUniform_ = glGetUniformLocation(program_, "uSky");
    for (std::size_t slot = 0; slot < meshes_.size(); ++slot) {
        const MeshData data = BuildSlot(slot);
        ShapeMesh& mesh = meshes_[slot];
        // With no vertex array bound, so that binding the index buffer changes none.
        glBindVertexArray(0);
        glGenBuffers(1, &mesh.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        mesh.indexCount = static_cast<GLsizei>(data.indices.size());
        for (std::size_t pass = 0; pass < mesh.passes.size(); ++pass) {
            SetUpPass(mesh, mesh.passes[pass]);
        }
    }
    glBindVertexArray(0);
}

// A vertex array records, for each attribute, the buffer bound to GL_ARRAY_BUFFER when
// glVertexAttribPointer is called. The mesh's buffer must therefore be bound for the first three
// attributes and the instance buffer for the rest.
void SceneRenderer::SetUpPass(const ShapeMesh& mesh, InstancedPass& pass) {
    glGenVertexArrays(1, &pass.vertexArray);
    glBindVertexArray(pass.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kStretch);
    glVertexAttribPointer(kStretch, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, stretch)));
    // The index buffer binding belongs to the bound vertex array, so it is made here for each
    // pass, and drawing need only bind the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    // The per-instance attributes read their store from its beginning, each frame's instances
    // filling it afresh.
    glGenBuffers(1, &pass.instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, pass.instanceBuffer);
    // A divisor of 1 moves the attribute on once an instance instead of once a vertex.
    const auto perInstance = [](GLuint location, GLint components, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(location, 1);
    };
    // A matrix attribute is fed one column at a time: column 2 goes to location 4, 32 bytes into
    // the model matrix.
    for (GLuint column = 0; column < 4; ++column) {
        perInstance(kModel + column, 4, offsetof(MeshInstance, model) + column * sizeof(glm::vec4));
    }
    perInstance(kColor, 4, offsetof(MeshInstance, color));
    // Reads three floats starting at unlit, so unlit, pattern and stretch must stay next to each
    // other and in that order in MeshInstance.
    perInstance(kSurface, 3, offsetof(MeshInstance, unlit));
}

SceneRenderer::~SceneRenderer() {
    for (const ShapeMesh& mesh : meshes_) {
        for (const InstancedPass& pass : mesh.passes) {
            glDeleteVertexArrays(1, &pass.vertexArray);
            glDeleteBuffers(1, &pass.instanceBuffer);
        }
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    glDeleteVertexArrays(1, &glowVertexArray_);
    glDeleteBuffers(1, &glowBuffer_);
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
    if (glowProgram_ != 0) {
        glDeleteProgram(glowProgram_);
    }
}

// Builds the glow program on first need. glowTried_ is set before the build, so a failure is
// remembered and not tried again every frame.
bool SceneRenderer::GlowReady() {
    if (glowTried_) {
        return glowProgram_ != 0;
    }
    glowTried_ = true;
    glowProgram_ = BuildGlProgram(kGlowVertexBody, kGlowFragmentBody, "glow");
    if (glowProgram_ == 0) {
        return false;  // logged; the scene is drawn without its glows
    }
    glowViewProjectionUniform_ = glGetUniformLocation(glowProgram_, "uViewProjection");
    glGenVertexArrays(1, &glowVertexArray_);
    glBindVertexArray(glowVertexArray_);
    glGenBuffers(1, &glowBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, glowBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlowVertex),
                          reinterpret_cast<const void*>(offsetof(GlowVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(GlowVertex),
                          reinterpret_cast<const void*>(offsetof(GlowVertex, color)));
    return true;
}

// Relies on Draw having set blending, depth testing without depth writes, and no culling.
void SceneRenderer::DrawGlows(const SceneDrawList& list) {
    if (list.glows.empty() || !GlowReady()) {
        return;
    }
    glUseProgram(glowProgram_);
    glUniformMatrix4fv(glowViewProjectionUniform_, 1, GL_FALSE,
                       glm::value_ptr(list.viewProjection));
    const auto bytes = static_cast<GLsizeiptr>(list.glows.size() * sizeof(GlowVertex));
    glBindVertexArray(glowVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, glowBuffer_);
    // A fresh store: an earlier view's draws may still read the old one.
    glBufferData(GL_ARRAY_BUFFER, bytes, list.glows.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.glows.size()));
}

// A counting sort in three steps: count each group, turn the counts into start positions, then
// copy each instance to its group's next place. The ranges it leaves index staged_ and hold until
// the next call.
void SceneRenderer::StageInstances(const SceneDrawList& list) {
    // Grouped by pass, then slot, keeping the order they were added in within each group.
    std::array<GLsizei, 2 * SceneDrawList::kMeshCount> counts{};
    // Blended groups follow all the opaque ones: with 7 slots, blended slot 2 is group 9.
    const auto group = [](const DrawnMesh& mesh) {
        return (mesh.pass == MeshPass::kBlended ? SceneDrawList::kMeshCount : 0) + mesh.slot;
    };
    for (const DrawnMesh& mesh : list.meshes) {
        // The copying loop below makes the same test. The two must agree, or instances would be
        // written to places that were never counted.
        if (mesh.slot < SceneDrawList::kMeshCount) {
            ++counts[group(mesh)];
        }
    }
    std::array<GLsizei, 2 * SceneDrawList::kMeshCount> next{};
    GLsizei total = 0;
    // Counts of 2, 0 and 3 give starts of 0, 2 and 2; an empty group gets a range of count 0,
    // which DrawInstances skips.
    for (std::size_t at = 0; at < counts.size(); ++at) {
        next[at] = total;
        InstanceRange& range = at < SceneDrawList::kMeshCount
                                   ? opaqueRanges_[at]
                                   : blendedRanges_[at - SceneDrawList::kMeshCount];
        range = {total, counts[at]};
        total += counts[at];
    }
    // As much room as the list has, so that the store grows only when the list did.
    staged_.reserve(list.meshes.capacity());
    staged_.resize(static_cast<std::size_t>(total));
    for (const DrawnMesh& mesh : list.meshes) {
        if (mesh.slot < SceneDrawList::kMeshCount) {
            staged_[static_cast<std::size_t>(next[group(mesh)]++)] = mesh.instance;
        }
    }
    // Nearest first, so that the depth test rejects what lies behind before it is shaded.
    const glm::vec3 eye = list.cameraPosition;
    // Only opaque ranges are sorted, each within itself; blended ones keep the order in which they
    // were added.
    for (const InstanceRange& range : opaqueRanges_) {
        const auto first = staged_.begin() + range.first;
        std::sort(first, first + range.count, [eye](const MeshInstance& a, const MeshInstance& b) {
            // Column 3 of the model matrix is the mesh's centre in world space, and squared
            // distances give the same order without a square root.
            return glm::distance2(glm::vec3(a.model[3]), eye) <
                   glm::distance2(glm::vec3(b.model[3]), eye);
        });
    }
}

// The range indexes staged_, so StageInstances must have run for this same list.
void SceneRenderer::DrawInstances(const ShapeMesh& mesh, MeshPass pass, InstanceRange range) {
    if (range.count == 0 || mesh.indexCount == 0) {
        return;
    }
    const InstancedPass& drawn = mesh.passes[static_cast<std::size_t>(pass)];
    glBindVertexArray(drawn.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, drawn.instanceBuffer);
    // A fresh store: an earlier view's draws may still read the old one. Each shape and pass
    // has a store of its own, read from its beginning: pointed at ever new offsets into one
    // shared store, the attributes made a CPU rasterizer compile its vertex stage again in the
    // first frames of a run.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(range.count * sizeof(MeshInstance)),
                 staged_.data() + range.first, GL_STREAM_DRAW);
    // The null pointer is an offset of 0 into the index buffer held by the vertex array, and the
    // index type must match the 16-bit indices of MeshData.
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, range.count);
}

// Sends every slot through the opaque pass, and through the others too for kAll, without colouring
// a pixel. The model matrix takes each vertex to the origin, so the triangles have no area, while
// the programs, vertex arrays and buffers are used as in a real draw.
void SceneRenderer::DrawEmptyPasses(Passes passes) {
    SceneDrawList list;
    list.hasCamera = true;
    MeshInstance point;
    point.model = glm::mat4(0.f);
    point.model[3] = glm::vec4(0.f, 0.f, 0.f, 1.f);
    for (std::size_t shape = 0; shape < SceneDrawList::kMeshCount; ++shape) {
        list.Add(MeshPass::kOpaque, shape, point);
        if (passes == Passes::kAll) {
            list.Add(MeshPass::kBlended, shape, point);
        }
    }
    if (passes == Passes::kAll) {
        // Three equal corners make one triangle without area; a list that is not empty also makes
        // DrawGlows build its program.
        list.glows.assign(3, GlowVertex{});
    }
    Draw(list);
}

void SceneRenderer::Draw(const SceneDrawList& list) {
    if (!ok() || !list.hasCamera) {
        return;
    }
    StageInstances(list);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjectionUniform_, 1, GL_FALSE, glm::value_ptr(list.viewProjection));
    glUniform3fv(cameraUniform_, 1, glm::value_ptr(list.cameraPosition));
    glUniform3f(skyUniform_, kSky[0], kSky[1], kSky[2]);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // The shapes are closed (the plane is seen from above): only their front faces show.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(list.frontFacesClockwise ? GL_CW : GL_CCW);
    // Draw leaves blending on when it ends, so the opaque pass has to turn it off again.
    glDisable(GL_BLEND);
    for (std::size_t shape = 0; shape < meshes_.size(); ++shape) {
        DrawInstances(meshes_[shape], MeshPass::kOpaque, opaqueRanges_[shape]);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent meshes are still tested against the opaque depth but do not write their own, so
    // they cannot hide other translucent meshes or glows drawn after them.
    glDepthMask(GL_FALSE);
    for (std::size_t shape = 0; shape < meshes_.size(); ++shape) {
        DrawInstances(meshes_[shape], MeshPass::kBlended, blendedRanges_[shape]);
    }
    // Glow quads face the camera either way round.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    DrawGlows(list);
    // Depth writes go back on because glClear obeys the depth mask: left off, a later clear of the
    // depth buffer would do nothing. Blending stays on, and depth testing and culling stay off,
    // for whatever is drawn next.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace app
