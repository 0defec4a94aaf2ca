/*
 * Turns the live scene into a SceneDrawList, either through the main camera (Collect) or for one
 * figure in a UI view (CollectFigure). Collect first stores the camera's matrix, far distance and
 * view angles, then goes through the enabled meshes, particles, trails and labels, testing meshes
 * and labels against those values. CollectFigure walks one object tree instead and culls nothing.
 * Both use the same animator and pose caches, which hold for a single pass, so each drops them
 * before it reaches a mesh.
 */
#include "app/render/scene/SceneCollector.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/render/scene/ParticleInstances.h"
#include "app/render/scene/Pose.h"
#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/ModelView.h"

namespace app {

namespace {

constexpr float kMinLabelPixels = 3.f;
// Spheres and capsules no larger than this on screen are drawn with the coarse meshes, whose
// facets do not show at that size.
constexpr float kCoarseMeshPixels = 24.f;
// A label is tested against the scene's depth this much nearer the camera than its point, so
// that the face it is printed on does not hide it.
constexpr float kLabelDepthLift = 0.5f;

float PatternOf(const std::string& texture) {
    if (texture == "add") {
        return 1.f;
    }
    return texture == "reduce" ? 2.f : 0.f;
}

// The instance that draws one mesh placed by `world`.
void AppendMeshInstance(const engine::MeshRenderer& mesh, const glm::mat4& world, MeshDetail detail,
                        SceneDrawList& out) {
    MeshInstance instance;
    instance.color = {mesh.color.r, mesh.color.g, mesh.color.b, mesh.color.a};
    instance.unlit = mesh.unlit ? 1.f : 0.f;
    instance.pattern = PatternOf(mesh.texture);
    const glm::mat4 placed = glm::translate(world, mesh.center);
    if (mesh.shape == engine::MeshShape::Capsule) {
        // Along Y: two half spheres of its radius with the straight middle between them.
        const float diameter = std::min(mesh.size.x, mesh.size.z);
        const float middle = std::max(mesh.size.y - diameter, 0.f);
        instance.model = glm::scale(placed, glm::vec3(mesh.size.x, diameter, mesh.size.z));
        // The model matrix scales the stretch along with the mesh, so it is divided by the
        // diameter here. A size of (2, 5, 2) has diameter 2 and middle 3, giving 0.75: the unit
        // shape grows to 2.5 high and is scaled by 2 to 5.
        instance.stretch = diameter > 0.f ? 0.5f * middle / diameter : 0.f;
    } else {
        instance.model = glm::scale(placed, mesh.size);
    }
    out.Add(instance.color.w < 0.999f ? MeshPass::kBlended : MeshPass::kOpaque,
            MeshSlot(mesh.shape, detail), instance);
}

// The engine's list of enabled meshes has room for the most that were ever enabled at once, made
// as the level's objects were: with as much room, a view's list grows only when the scene did.
void MakeRoomForEveryMesh(SceneDrawList& out) {
    out.MakeRoom(engine::MeshRenderer::enabledInstances().capacity());
}

}  // namespace

// The vectors keep their room, so a list reused each frame need not allocate again. The matrix and
// camera position keep their old values, which mean something only while hasCamera is true.
void SceneDrawList::Clear() {
    meshes.clear();
    glows.clear();
    labels.clear();
    hasCamera = false;
    frontFacesClockwise = true;
}

void AppendGlowQuad(std::vector<GlowVertex>& out, const glm::vec3& a, const glm::vec3& b,
                    const glm::vec3& c, const glm::vec3& d, const glm::vec4& color) {
    for (const glm::vec3* corner : {&a, &b, &c, &a, &c, &d}) {
        out.push_back({*corner, color});
    }
}

void SceneDrawList::Add(MeshPass pass, std::size_t slot, const MeshInstance& instance) {
    meshes.push_back({instance, static_cast<std::uint8_t>(slot), pass});
}

std::vector<MeshInstance> SceneDrawList::InstancesOf(MeshPass pass, std::size_t slot) const {
    std::vector<MeshInstance> instances;
    for (const DrawnMesh& mesh : meshes) {
        if (mesh.pass == pass && mesh.slot == slot) {
            instances.push_back(mesh.instance);
        }
    }
    return instances;
}

// A disabled animator is passed over and the search goes on upwards, so an enabled one further up
// still poses the object.
const engine::Animator* SceneCollector::AnimatorFrom(const engine::Transform* from) {
    for (const engine::Transform* at = from; at != nullptr; at = at->parent()) {
        const auto* animator = at->gameObject().GetComponent<engine::Animator>();
        if (animator != nullptr && animator->enabled()) {
            return animator;
        }
    }
    return nullptr;
}

// Looks on the object itself first, then above its parent through the search cache. The pointer
// returned is to lastPose_, which the next call for another animator overwrites, so it must be
// used before then.
const glm::mat4* SceneCollector::PoseFor(const engine::Transform& transform) {
    const auto* animator = transform.gameObject().GetComponent<engine::Animator>();
    if (animator == nullptr || !animator->enabled()) {
        const engine::Transform* const parent = transform.parent();
        // A root object's null parent equals the reset value of lastSearchFrom_, and the null kept
        // beside it is then the right answer without a search.
        if (parent != lastSearchFrom_) {
            lastSearchFrom_ = parent;
            lastSearchFound_ = AnimatorFrom(parent);
        }
        animator = lastSearchFound_;
    }
    if (animator == nullptr) {
        return nullptr;
    }
    if (animator != lastAnimator_) {
        const glm::mat4& figure = animator->transform().localToWorldMatrix();
        // Read from right to left: world space to the figure's own space, the pose about its feet,
        // then back to world space. The result can therefore multiply the world matrix of any part
        // of the figure.
        lastPose_ = figure * PoseOf(*animator) * glm::affineInverse(figure);
        lastAnimator_ = animator;
    }
    return &lastPose_;
}

bool SceneCollector::InView(const glm::vec3& centre, float radius) const {
    // Camera space looks along +Z here, so a sphere is dropped when it lies wholly behind the eye
    // or wholly beyond the far distance.
    if (centre.z < -radius || centre.z - radius > farClip_) {
        return false;
    }
    // Side planes, widened by the radius (a sphere touching a plane is still drawn).
    const float spreadY =
        tanHalfHeight_ * centre.z + radius * std::sqrt(1.f + tanHalfHeight_ * tanHalfHeight_);
    const float spreadX =
        tanHalfWidth_ * centre.z + radius * std::sqrt(1.f + tanHalfWidth_ * tanHalfWidth_);
    // This is the distance to a side plane, (|y| - tan * z) / sqrt(1 + tan^2) <= radius, solved
    // for |y|. With tan 1, z 10 and radius 1, anything up to about 11.41 passes.
    return std::abs(centre.y) <= spreadY && std::abs(centre.x) <= spreadX;
}

// Tests the unposed bounds first, so that poses are worked out only for meshes that may be seen.
// Reads the camera fields that Collect sets.
void SceneCollector::AddMesh(const engine::MeshRenderer& mesh, SceneDrawList& out) {
    const engine::Transform& transform = mesh.gameObject().transform();
    glm::mat4 world = transform.localToWorldMatrix();
    // The lengths of the matrix's first three columns are its scales along each axis, so extent is
    // the mesh's size in world units however it is turned. Half its diagonal bounds the mesh at
    // any angle.
    const glm::vec3 extent(glm::length(glm::vec3(world[0])) * mesh.size.x,
                           glm::length(glm::vec3(world[1])) * mesh.size.y,
                           glm::length(glm::vec3(world[2])) * mesh.size.z);
    // A little spare for the pose, which may move a figure's parts.
    const float radius = 0.5f * glm::length(extent) + 0.5f;
    const glm::vec3 centre = worldToCamera_ * (world * glm::vec4(mesh.center, 1.f));
    if (!InView(centre, radius)) {
        return;
    }
    if (const glm::mat4* pose = PoseFor(transform)) {
        world = *pose * world;
    }
    const float largest = std::max({extent.x, extent.y, extent.z});
    // At 1000 pixels per unit, a mesh 0.5 across at depth 25 covers 20 pixels and is drawn coarse.
    // The floor on the depth keeps a mesh level with or behind the eye from dividing by zero or
    // going negative; it counts as huge instead.
    const float pixels = largest * pixelsPerUnitAtDepth1_ / std::max(centre.z, 0.01f);
    AppendMeshInstance(mesh, world,
                       pixels <= kCoarseMeshPixels ? MeshDetail::kCoarse : MeshDetail::kFine, out);
}

// Needs the view matrix and camera position already written to the list, as well as the camera
// fields.
void SceneCollector::AddLabel(const engine::TextMesh& label, SceneDrawList& out) const {
    if (label.text().empty() || label.color.a <= 0.f) {
        return;
    }
    const engine::Transform& transform = label.gameObject().transform();
    const glm::vec3 world = transform.position();
    const glm::vec4 inCamera = worldToCamera_ * glm::vec4(world, 1.f);
    // Past this test the depth is above 0.5, so the division for the letter height cannot be by
    // zero.
    if (inCamera.z <= 0.5f || inCamera.z > farClip_) {
        return;
    }
    const float pixels =
        label.characterSize * transform.lossyScale().y * pixelsPerUnitAtDepth1_ / inCamera.z;
    if (pixels < kMinLabelPixels) {
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const glm::vec3 lifted =
        world + glm::normalize(out.cameraPosition - world) * std::min(kLabelDepthLift, inCamera.z);
    const glm::vec4 clip = out.viewProjection * glm::vec4(lifted, 1.f);
    // A lifted point with no positive w cannot be projected, so it gets the nearest depth, -1.
    const float ndcDepth = clip.w > 0.f ? std::clamp(clip.z / clip.w, -1.f, 1.f) : -1.f;
    out.labels.push_back({{screen.x, screen.y},
                          pixels,
                          inCamera.z,
                          ndcDepth,
                          label.color,
                          label.text(),
                          label.givesWay});
}

void SceneCollector::CollectFigure(const engine::ModelView& view, float aspect,
                                   SceneDrawList& out) {
    // Cleared before the checks, so that a missing or inactive figure leaves an empty list without
    // a camera, which the renderer skips.
    out.Clear();
    MakeRoomForEveryMesh(out);
    const engine::Transform* const figure = view.figure.Get();
    // Written as a negated comparison so that a NaN aspect is refused along with zero and negative
    // ones.
    if (figure == nullptr || !figure->gameObject().activeInHierarchy() || !(aspect > 0.f)) {
        return;
    }
    out.hasCamera = true;
    const glm::vec3 look(0.f, view.lookHeight, 0.f);
    out.cameraPosition = look + glm::vec3(0.f, 0.f, view.distance);
    out.viewProjection = glm::perspective(glm::radians(view.fieldOfView), aspect, 0.05f, 100.f) *
                         glm::lookAt(out.cameraPosition, look, glm::vec3(0.f, 1.f, 0.f));
    out.frontFacesClockwise = false;  // a right-handed view
    lastAnimator_ = nullptr;
    lastSearchFrom_ = nullptr;
    lastSearchFound_ = nullptr;
    // Brings the figure into the view object's own space, where the camera above was placed, so
    // moving or turning that object together with its figure does not change the picture.
    const glm::mat4 toView = glm::affineInverse(view.gameObject().transform().localToWorldMatrix());
    AddFigureMeshes(*figure, toView, out);
}

// Each node checks only its own active flag: returning here skips its whole subtree, and
// CollectFigure has already checked the figure's ancestors.
void SceneCollector::AddFigureMeshes(const engine::Transform& node, const glm::mat4& toView,
                                     SceneDrawList& out) {
    if (!node.gameObject().activeSelf()) {
        return;
    }
    if (const auto* mesh = node.gameObject().GetComponent<engine::MeshRenderer>();
        mesh != nullptr && mesh->enabled()) {
        glm::mat4 world = node.localToWorldMatrix();
        if (const glm::mat4* pose = PoseFor(node)) {
            // The pose is in world space, so it must be applied before toView takes the mesh out
            // of that space.
            world = *pose * world;
        }
        AppendMeshInstance(*mesh, toView * world, MeshDetail::kFine, out);
    }
    for (const engine::Transform* const child : node.children()) {
        AddFigureMeshes(*child, toView, out);
    }
}

void SceneCollector::Collect(SceneDrawList& out) {
    out.Clear();
    MakeRoomForEveryMesh(out);
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    out.hasCamera = true;
    // AddMesh, InView and AddLabel read these fields, so all of them are set before the loops
    // below.
    worldToCamera_ = camera->worldToCameraMatrix();
    out.viewProjection = camera->projectionMatrix() * worldToCamera_;
    out.cameraPosition = camera->gameObject().transform().position();
    farClip_ = camera->farClipPlane;
    screenHeight_ = static_cast<float>(engine::Screen::height());
    tanHalfHeight_ = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    tanHalfWidth_ = tanHalfHeight_ * camera->aspect();
    // At depth 1 the view is 2 * tan units high: a screen of 1000 pixels with a tangent of 0.5
    // gives 1000 pixels per unit.
    pixelsPerUnitAtDepth1_ = screenHeight_ / (2.f * tanHalfHeight_);
    // The caches compare addresses only and cannot tell that an animator has moved on or an object
    // has changed parent, so each pass starts without them.
    lastAnimator_ = nullptr;
    lastSearchFrom_ = nullptr;
    lastSearchFound_ = nullptr;

    for (const engine::MeshRenderer* mesh : engine::MeshRenderer::enabledInstances()) {
        if (camera->DrawsLayer(mesh->gameObject().layer())) {
            AddMesh(*mesh, out);
        }
    }
    for (const engine::ParticleSystem* system : engine::ParticleSystem::enabledInstances()) {
        AppendParticles(*system, system->gameObject().transform().position(), out.glows);
    }
    // Without a main camera the function has already returned, so the trails' history does not
    // advance on such a frame.
    trailHistory_.Update(engine::TrailRenderer::enabledInstances(), engine::Time::time(),
                         out.glows);
    for (const engine::TextMesh* label : engine::TextMesh::enabledInstances()) {
        AddLabel(*label, out);
    }
    // Labels at equal depths come out in no fixed order, since std::sort is not stable.
    std::sort(out.labels.begin(), out.labels.end(),
              [](const ScreenLabel& a, const ScreenLabel& b) { return a.depth > b.depth; });
}

}  // namespace app
