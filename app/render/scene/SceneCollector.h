#pragma once

#include <vector>

#include "app/render/scene/SceneDrawList.h"
#include "app/render/scene/TrailHistory.h"

namespace engine {
class Animator;
class MeshRenderer;
class ModelView;
class ParticleSystem;
class Runtime;
class TextMesh;
class TrailRenderer;
class Transform;
}  // namespace engine

namespace app {

// Gathers what the scene shows from the main camera: every enabled mesh of an active object
// (posed by its figure's animator), particles, trails and 3D labels, from the lists of enabled
// render components. Reads the scene only; keeps the trails' history between frames.
class SceneCollector {
public:
    void Collect(SceneDrawList& out);
    // What a UI model view shows: its figure's meshes seen from the view's own camera, for a
    // rectangle of that width over height.
    void CollectFigure(const engine::ModelView& view, float aspect, SceneDrawList& out);

private:
    void AddMesh(const engine::MeshRenderer& mesh, SceneDrawList& out);
    void AddFigureMeshes(const engine::Transform& node, const glm::mat4& toView,
                         SceneDrawList& out);
    void AddLabel(const engine::TextMesh& label, SceneDrawList& out) const;
    // The pose under which this object is drawn: that of the nearest animator at or above it.
    const glm::mat4* PoseFor(const engine::Transform& transform);
    // The nearest enabled animator at or above `from` (null for none).
    const engine::Animator* AnimatorFrom(const engine::Transform* from);

    TrailHistory trailHistory_;
    // The last animator looked up and its pose in world space, since a figure's meshes come
    // one after another; and the last search above a mesh's parent, since its siblings share
    // the answer.
    const engine::Animator* lastAnimator_ = nullptr;
    glm::mat4 lastPose_{1.f};
    const engine::Transform* lastSearchFrom_ = nullptr;
    const engine::Animator* lastSearchFound_ = nullptr;
    float screenHeight_ = 0.f;
    float pixelsPerUnitAtDepth1_ = 0.f;
    // Whether a sphere (camera space centre, radius) can be seen by the camera.
    bool InView(const glm::vec3& centre, float radius) const;

    glm::mat4 worldToCamera_{1.f};
    float tanHalfHeight_ = 1.f;
    float tanHalfWidth_ = 1.f;
    float farClip_ = 1000.f;
};

}  // namespace app
