#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera looking along its transform's +Z, with +Y up and +X right (a left-handed
// frame, like the world). Screen points are pixels of the current Screen with the origin at the
// bottom-left, y up, and z = distance in front of the camera along its forward axis; viewport
// points are the same in 0..1 of the screen.
//
// The lens settings are plain fields (templates and tweens set them); values out of range are
// brought into range where they are used (logged once per camera).
class Camera final : public Component {
public:
    ~Camera() override;

    static constexpr const char* kMainCameraTag = "MainCamera";
    static constexpr float kMinFieldOfView = 0.01f;
    static constexpr float kMaxFieldOfView = 179.f;
    static constexpr float kMinNearClip = 1e-4f;

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;                        // cameras draw in increasing depth
    std::uint32_t cullingMask = 0xffffffffu;  // bit n set: objects on layer n are drawn

    // The first enabled camera (in enable order) whose object is tagged "MainCamera"; null when
    // there is none.
    static Camera* main();
    // Every enabled camera, in enable order.
    static const std::vector<Camera*>& allCameras();

    float aspect() const;  // of the current screen
    bool DrawsLayer(int layer) const;

    // World to camera space (+Z forward), and camera space to OpenGL clip space (depth -1..1).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // From the near plane through the pixel, away from the camera.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Lens {
        float fieldOfView;
        float nearClip;
        float farClip;
    };
    // The two matrices a world point goes through to the screen, kept while the camera's pose
    // (its transform's version), its lens fields and the screen size stay what they were.
    struct Projection {
        glm::mat4 worldToCamera{1.f};
        glm::mat4 cameraToClip{1.f};
    };
    struct ProjectionKey {
        unsigned poseVersion = 0;
        float fieldOfView = 0.f;
        float nearClip = 0.f;
        float farClip = 0.f;
        int screenWidth = 0;
        int screenHeight = 0;
        bool operator==(const ProjectionKey&) const = default;
    };
    Lens SaneLens() const;
    glm::vec2 screenSize() const;
    const Projection& CurrentProjection() const;

    mutable Projection projection_;
    mutable ProjectionKey projectionKey_;
    mutable bool projectionKnown_ = false;
    mutable bool warnedLens_ = false;
};

}  // namespace engine
