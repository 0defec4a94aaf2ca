/*
 * Maps points between the world and the screen, and keeps the list of enabled cameras. World
 * points go through a cached pair of matrices to viewport coordinates and are then scaled to
 * pixels. The way back rebuilds the camera-space point from the lens angle and the distance,
 * without inverting a matrix. Both directions take their lens from SaneLens, so they agree even
 * when the public fields are out of range.
 */
#include "engine/core/Camera.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Closes the gap without reordering the rest, which keeps the enable order that main() searches
// in. Removing an absent camera does nothing, so the destructor may repeat what OnDisable has
// done.
void Forget(Camera* camera) {
    auto& cameras = Enabled();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

// Clip-space w (the distance in front) this close to 0 is nudged away from it, so that a point
// in the camera's own plane projects far off screen instead of dividing by zero.
constexpr float kMinDepth = 1e-6f;

}  // namespace

Camera::~Camera() {
    Forget(this);
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    Forget(this);
}

Camera* Camera::main() {
    for (Camera* camera : Enabled()) {
        if (camera->gameObject().CompareTag(kMainCameraTag)) {
            return camera;
        }
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

glm::vec2 Camera::screenSize() const {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Camera::aspect() const {
    const glm::vec2 size = screenSize();
    return size.x / size.y;
}

bool Camera::DrawsLayer(int layer) const {
    // The range is tested before the shift, because shifting a 32-bit value by a negative amount
    // or by 32 and more is undefined.
    return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0;
}

Camera::Lens Camera::SaneLens() const {
    Lens lens{fieldOfView, nearClipPlane, farClipPlane};
    // Written as a negated range test so that NaN, which fails both comparisons, enters the branch
    // too. NaN becomes 60, while 200 is clamped to 179.
    if (!(lens.fieldOfView >= kMinFieldOfView && lens.fieldOfView <= kMaxFieldOfView)) {
        lens.fieldOfView = std::isnan(lens.fieldOfView)
                               ? 60.f
                               : std::clamp(lens.fieldOfView, kMinFieldOfView, kMaxFieldOfView);
    }
    if (!(lens.nearClip >= kMinNearClip) || std::isinf(lens.nearClip)) {
        lens.nearClip = 0.3f;
    }
    // Depends on the near plane already being corrected above. Near 0.3 with far 0.1 gives 1000;
    // near 800 with far 10 gives 1600, so far always ends up beyond near.
    if (!(lens.farClip > lens.nearClip) || std::isinf(lens.farClip)) {
        lens.farClip = std::max(lens.nearClip * 2.f, 1000.f);
    }
    // A NaN field differs from its replacement, so it counts as changed and is logged as well.
    const bool changed = lens.fieldOfView != fieldOfView || lens.nearClip != nearClipPlane ||
                         lens.farClip != farClipPlane;
    if (changed && !warnedLens_) {
        warnedLens_ = true;
        spdlog::error(
            "camera on '{}': field of view {}, near {}, far {} are out of range; using {}, {}, {}",
            gameObject().name(), fieldOfView, nearClipPlane, farClipPlane, lens.fieldOfView,
            lens.nearClip, lens.farClip);
    }
    return lens;
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
}

// Inverts cameraToWorldMatrix by undoing the translation first and then the rotation. The
// conjugate is the inverse only for a unit quaternion, and scale is left out of both matrices.
glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return glm::mat4_cast(glm::conjugate(t.rotation())) *
           glm::translate(glm::mat4(1.f), -t.position());
}

glm::mat4 Camera::projectionMatrix() const {
    const Lens lens = SaneLens();
    return glm::perspectiveLH_NO(glm::radians(lens.fieldOfView), aspect(), lens.nearClip,
                                 lens.farClip);
}

const Camera::Projection& Camera::CurrentProjection() const {
    // Holds the raw lens fields, not the corrected ones, so an unchanged key skips SaneLens as
    // well as the matrix work.
    const ProjectionKey key{transform().version(), fieldOfView,     nearClipPlane,
                            farClipPlane,          Screen::width(), Screen::height()};
    // A lens field that is not a number never equals itself, so such a lens is worked out on
    // every call; that is only slower.
    if (!projectionKnown_ || !(key == projectionKey_)) {
        // Reading the pose brings the transform up to date; its version stays as read above.
        projection_.worldToCamera = worldToCameraMatrix();
        projection_.cameraToClip = projectionMatrix();
        projectionKey_ = key;
        projectionKnown_ = true;
    }
    return projection_;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Projection& projection = CurrentProjection();
    const glm::vec4 view = projection.worldToCamera * glm::vec4(world, 1.f);
    glm::vec4 clip = projection.cameraToClip * view;
    if (std::abs(clip.w) < kMinDepth) {
        clip.w = std::copysign(kMinDepth, clip.w);
    }
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Moves x and y from -1..1 to 0..1. The third component is the distance along the camera's
    // forward axis, not clip depth, which is what ViewportToWorldPoint expects back.
    return {ndc * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Lens lens = SaneLens();
    // Half the view's height at distance 1. With a 90 degree lens it is 1, so at distance 10 the
    // top edge lies 10 units up and, at aspect 2, the right edge 20 units across.
    const float tanHalf = std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    const glm::vec2 ndc = glm::vec2(viewport) * 2.f - 1.f;
    const float distance = viewport.z;
    const glm::vec4 view(ndc.x * tanHalf * aspect() * distance, ndc.y * tanHalf * distance,
                         distance, 1.f);
    return glm::vec3(cameraToWorldMatrix() * view);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    return {glm::vec2(viewport) * screenSize(), viewport.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint({glm::vec2(screen) / screenSize(), screen.z});
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    const glm::vec3 onNear = ViewportToWorldPoint({viewport, SaneLens().nearClip});
    // The near distance from SaneLens is above zero, so the point differs from the camera's
    // position and the vector has a length to normalize.
    return {onNear, glm::normalize(onNear - transform().position())};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return ViewportPointToRay(screen / screenSize());
}

}  // namespace engine
