/*
 * Checks the camera's projection maths on a headless portrait screen: points to pixels and back,
 * rays, matrices, extreme lens values, the choice of main camera and layer masks. The fixture
 * makes its backend current before each test, because the camera takes the screen size from it.
 * Tests create cameras through NewCamera, change the pose, lens or screen, and compare the results
 * with hand-worked pixels, a round trip or a fresh calculation from the matrices.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/HeadlessBackend.h"

namespace engine {
namespace camera_test {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public testing::Test {
protected:
    void SetUp() override { Backend::SetCurrent(&backend); }
    // The current backend is a pointer to a member of this fixture, so it is cleared before that
    // member is destroyed.
    void TearDown() override { Backend::SetCurrent(nullptr); }

    Camera& NewCamera(const char* name = "Camera", const char* tag = Camera::kMainCameraTag) {
        GameObject& object = runtime.CreateGameObject(name);
        // The tag is set before the camera is added, so the camera already has it when it comes to
        // life.
        object.SetTag(tag);
        return *object.AddComponent<Camera>();
    }

    Runtime runtime;
    HeadlessBackend backend;  // 720 x 1280
};

TEST_F(CameraTest, KnownPixelsOfAnUnrotatedCamera) {
    const Camera& camera = NewCamera();  // at the origin looking along +Z, 60 degrees
    // Half the visible height at depth 10. The field of view is vertical, so half of 60 degrees
    // gives 10 * tan(30) = 5.77, and the aspect ratio narrows that to 3.25 sideways.
    const float up = 10.f * std::tan(glm::radians(30.f));
    const float right = up * 720.f / 1280.f;
    // Pixels count from the bottom left, so a point at the top edge has y = 1280, and z carries
    // the depth through. In the last row the depth is doubled and the offset halved, so the point
    // lies a quarter of the way from the centre to the edge: 360 / 4 = 90 and 640 / 4 = 160.
    const struct {
        glm::vec3 world;
        glm::vec3 screen;
    } kCases[] = {
        {{0.f, 0.f, 10.f}, {360.f, 640.f, 10.f}},
        {{0.f, up, 10.f}, {360.f, 1280.f, 10.f}},
        {{0.f, -up, 10.f}, {360.f, 0.f, 10.f}},
        {{right, 0.f, 10.f}, {720.f, 640.f, 10.f}},
        {{-right, -up, 10.f}, {0.f, 0.f, 10.f}},
        {{right / 2.f, up / 2.f, 20.f}, {360.f + 90.f, 640.f + 160.f, 20.f}},
    };
    for (const auto& c : kCases) {
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f);
        // Viewport coordinates are the same point divided by the screen size, with the depth
        // unchanged. They run from 0 to 1, hence the tighter tolerance.
        ExpectNear(camera.WorldToViewportPoint(c.world),
                   {c.screen.x / 720.f, c.screen.y / 1280.f, c.screen.z}, 1e-5f);
    }
}

TEST_F(CameraTest, WorldScreenWorldRoundTripsForAFollowCamera) {
    Camera& camera = NewCamera();
    camera.fieldOfView = 42.8f;
    camera.transform().SetPosition({3.f, 35.f, -20.f});
    camera.transform().SetEulerAngles({45.f, 10.f, 0.f});
    const glm::vec3 kPoints[] = {
        {0.f, 0.f, 10.f}, {-4.f, 1.f, 30.f}, {5.f, 0.f, 0.f}, {2.f, 10.f, 50.f}, {0.f, 0.f, -3.f}};
    for (const glm::vec3& world : kPoints) {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        // The points were picked to lie in front of this pose; a changed pose that puts one behind
        // the camera fails here.
        EXPECT_GT(screen.z, 0.f);
        ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f);
        const glm::vec3 viewport = camera.WorldToViewportPoint(world);
        ExpectNear(camera.ViewportToWorldPoint(viewport), world, 1e-3f);
    }
    const glm::vec3 kScreens[] = {{0.f, 0.f, 5.f}, {720.f, 1280.f, 40.f}, {100.f, 900.f, 12.5f}};
    for (const glm::vec3& screen : kScreens) {
        // The opposite direction, including two corners of the screen. The tolerance is looser
        // because the result is in pixels, not world units.
        ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen)), screen, 1e-2f);
    }
}

TEST_F(CameraTest, DepthIsTheDistanceAlongTheForwardAxisAndNegativeBehind) {
    Camera& camera = NewCamera();
    camera.transform().SetPosition({0.f, 35.f, -20.f});
    camera.transform().SetEulerAngles({45.f, 0.f, 0.f});
    const glm::vec3 forward = camera.transform().forward();
    EXPECT_NEAR(camera.WorldToScreenPoint(camera.transform().position() + forward * 7.f).z, 7.f,
                1e-4f);
    EXPECT_NEAR(camera.WorldToScreenPoint(camera.transform().position() - forward * 2.f).z, -2.f,
                1e-4f);
    // A point in the camera's own plane stays finite.
    const glm::vec3 inPlane =
        camera.WorldToScreenPoint(camera.transform().position() + camera.transform().right());
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
    // At depth 0 the view shrinks to a single point, so a pixel away from the centre still maps to
    // the camera's position, compared exactly.
    EXPECT_EQ(camera.ScreenToWorldPoint({100.f, 200.f, 0.f}), camera.transform().position());
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndPassesThroughThePixel) {
    Camera& camera = NewCamera();
    camera.transform().SetPosition({1.f, 20.f, -10.f});
    camera.transform().SetEulerAngles({30.f, -15.f, 0.f});
    // The centre pixel of the 720 x 1280 screen, whose ray must run straight along forward. The
    // 0.3 below is the default near plane, which this test leaves as it is.
    const Ray centre = camera.ScreenPointToRay({360.f, 640.f});
    ExpectNear(centre.direction, camera.transform().forward(), 1e-5f);
    ExpectNear(centre.origin, camera.transform().position() + camera.transform().forward() * 0.3f,
               1e-5f);

    const glm::vec3 target{-2.f, 0.f, 15.f};
    const glm::vec3 screen = camera.WorldToScreenPoint(target);
    const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    // The direction has unit length, so this dot product is the distance along the ray to the
    // point nearest the target. That point is the target itself only if the ray really passes
    // through it.
    const float along = glm::dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 1e-3f);
}

TEST_F(CameraTest, AspectAndPixelsFollowTheScreen) {
    Camera& camera = NewCamera();
    // The size changes after the camera was created, so a size remembered from creation would fail
    // the checks below.
    backend.SetScreenSize({1280, 720});
    EXPECT_FLOAT_EQ(camera.aspect(), 1280.f / 720.f);
    ExpectNear(camera.WorldToScreenPoint({0.f, 0.f, 10.f}), {640.f, 360.f, 10.f}, 1e-3f);
    // The field of view stays vertical on a landscape screen, so the same world height still
    // reaches the top edge, now at 720.
    const float up = 10.f * std::tan(glm::radians(30.f));
    EXPECT_NEAR(camera.WorldToScreenPoint({0.f, up, 10.f}).y, 720.f, 1e-2f);
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheDepthRange) {
    Camera& camera = NewCamera();
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 200.f;
    const glm::mat4 projection = camera.projectionMatrix();
    // Takes a depth in camera space, where forward is +z, and applies the perspective divide. The
    // near plane must land on -1 and the far plane on 1.
    const auto ndcDepth = [&](float z) {
        const glm::vec4 clip = projection * glm::vec4(0.f, 0.f, z, 1.f);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(ndcDepth(0.5f), -1.f, 1e-5f);
    EXPECT_NEAR(ndcDepth(200.f), 1.f, 1e-4f);
    camera.transform().SetPosition({0.f, 0.f, -5.f});
    const glm::vec4 view = camera.worldToCameraMatrix() * glm::vec4(0.f, 0.f, 0.f, 1.f);
    EXPECT_NEAR(view.z, 5.f, 1e-5f);  // in front of the camera: positive z
}

TEST_F(CameraTest, LensValuesOutOfRangeGiveFiniteResults) {
    Camera& camera = NewCamera();
    // A zero and an overwide field of view, a negative near plane, a near plane beyond the far
    // one, and all NaN. Only finiteness is checked, so the values the camera falls back to are not
    // fixed by this test.
    const struct {
        float fov, nearClip, farClip;
    } kLenses[] = {{0.f, 0.3f, 1000.f},
                   {200.f, 0.3f, 1000.f},
                   {60.f, -1.f, 1000.f},
                   {60.f, 10.f, 5.f},
                   {NAN, NAN, NAN}};
    for (const auto& lens : kLenses) {
        camera.fieldOfView = lens.fov;
        camera.nearClipPlane = lens.nearClip;
        camera.farClipPlane = lens.farClip;
        const glm::vec3 screen = camera.WorldToScreenPoint({1.f, 2.f, 30.f});
        const glm::vec3 world = camera.ScreenToWorldPoint({10.f, 20.f, 30.f});
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(screen[i]) && std::isfinite(world[i]));
        }
        const glm::mat4 projection = camera.projectionMatrix();
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                EXPECT_TRUE(std::isfinite(projection[i][j]));
            }
        }
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Without the tag this camera is never main, yet it counts among the three in allCameras.
    Camera& ui = NewCamera("UICamera", "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = NewCamera("Main");
    Camera& second = NewCamera("Spare");
    EXPECT_EQ(Camera::main(), &first);
    EXPECT_EQ(Camera::allCameras().size(), 3u);

    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    // Enabling again puts this camera behind the second one, so it does not regain its place.
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &second);  // enable order decides
    // Deactivating the whole object takes its camera out of the running, just as disabling the
    // component does.
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
    // This camera has been enabled the longest, so it becomes main as soon as it gets the tag: the
    // tag counts at lookup, not only when the camera is enabled.
    ui.gameObject().SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), &ui);

    runtime.DestroyImmediate(&ui.gameObject());
    runtime.DestroyImmediate(&first.gameObject());
    // The second camera still exists, but its object is inactive, so there is no main camera.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera& camera = NewCamera();
    EXPECT_TRUE(camera.DrawsLayer(0) && camera.DrawsLayer(31));
    // Bits 5 and 0 are set, so layer 5 is drawn and layer 4 is not.
    camera.cullingMask = (1u << 5) | 1u;
    EXPECT_TRUE(camera.DrawsLayer(5));
    EXPECT_FALSE(camera.DrawsLayer(4));
    // The mask has 32 bits, for layers 0 to 31. Shifting by -1 or 32 is undefined in C++, so the
    // range must be tested before the bit.
    EXPECT_FALSE(camera.DrawsLayer(-1));
    EXPECT_FALSE(camera.DrawsLayer(32));
}

// A world point's pixel worked out afresh from the camera's matrices, step by step as the
// camera does it.
glm::vec3 FreshScreenPoint(const Camera& camera, const glm::vec3& world, glm::vec2 screen) {
    const glm::vec4 view = camera.worldToCameraMatrix() * glm::vec4(world, 1.f);
    const glm::vec4 clip = camera.projectionMatrix() * view;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to 0..1 and then to pixels, so 0 on a 720 wide screen gives 360. The third value
    // is the depth in camera space, not the clip depth. Regrouping this arithmetic can change the
    // last bit and break the exact comparison below.
    return {(ndc * 0.5f + 0.5f) * screen, view.z};
}

TEST_F(CameraTest, ScreenPointsFollowEveryChangeOfPoseLensAndScreen) {
    GameObject& rig = runtime.CreateGameObject("Rig");
    Camera& camera = NewCamera();
    Transform& pose = camera.transform();
    pose.SetParent(&rig.transform(), false);
    pose.SetLocalPosition({0.f, 10.f, -10.f});
    pose.SetLocalEulerAngles({30.f, 0.f, 0.f});
    glm::vec2 screen{720.f, 1280.f};
    // The rows share one camera and run in order, and each change stays in place for the rows
    // after it. Moving a parent row below the reparenting would leave it without effect on the
    // camera.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool movesThePixel;  // the clip planes only change the depth range, not the pixel
    } kChanges[] = {
        {"camera moved",
         [&] {
             pose.SetLocalPosition({1.f, 11.f, -9.f});
         },
         true},
        {"camera turned",
         [&] {
             pose.SetLocalEulerAngles({35.f, 5.f, 0.f});
         },
         true},
        {"parent moved",
         [&] {
             rig.transform().SetPosition({0.f, 0.f, 4.f});
         },
         true},
        {"parent moved twice unread",
         [&] {
             rig.transform().SetPosition({0.f, 1.f, 4.f});
             // Nothing reads the camera between the two moves, so the pixel must reflect the
             // second one and not stop at the first.
             rig.transform().SetPosition({0.f, 2.f, 5.f});
         },
         true},
        {"parent turned",
         [&] {
             rig.transform().SetEulerAngles({0.f, 10.f, 0.f});
         },
         true},
        {"reparented", [&] { pose.SetParent(nullptr, false); }, true},
        {"field of view", [&] { camera.fieldOfView = 45.f; }, true},
        {"near plane", [&] { camera.nearClipPlane = 1.f; }, false},
        {"far plane", [&] { camera.farClipPlane = 50.f; }, false},
        {"screen size",
         [&] {
             backend.SetScreenSize({1080, 1920});
             // The expected pixel is worked out from this copy, so it has to change together with
             // the backend.
             screen = {1080.f, 1920.f};
         },
         true},
        {"nothing", [] {}, false},
    };
    const glm::vec3 world{2.f, 1.f, 15.f};
    for (const auto& c : kChanges) {
        // Reading before the change gives the camera a chance to keep a result, so one that goes
        // stale shows up in the read after it.
        const glm::vec3 before = camera.WorldToScreenPoint(world);
        c.apply();
        const glm::vec3 after = camera.WorldToScreenPoint(world);
        // Compared exactly, so the "nothing" row also proves that two reads in a row give the same
        // value.
        EXPECT_EQ(before != after, c.movesThePixel) << c.change;
        const glm::vec3 fresh = FreshScreenPoint(camera, world, screen);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(after[i], fresh[i]) << c.change << " axis " << i;  // to the bit
        }
    }
}

}  // namespace camera_test
}  // namespace engine
