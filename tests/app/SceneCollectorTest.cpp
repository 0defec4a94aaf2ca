/*
 * Runs the scene collector on small hand-built scenes and checks the draw list it fills: mesh
 * instances by pass and mesh slot, labels, and the vertices of glowing quads. The fixture holds a
 * headless backend, a runtime and a tagged main camera; a test adds objects, runs frames where
 * time matters, calls Collect and reads list_. Several tests collect more than once and count on
 * the list being refilled, not added to. The last test needs no scene and checks the meshes' own
 * geometry.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/scene/Meshes.h"
#include "app/render/scene/SceneCollector.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

namespace app {
namespace scene_collector_test {

using engine::MeshShape;

std::size_t Shape(MeshShape shape) {
    return static_cast<std::size_t>(shape);
}

// The play camera: 35 up, 20 behind the squad's line, looking down 45 degrees.
class SceneCollectorTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Backend::SetCurrent(&backend_);
        engine::GameObject& camera = runtime_.CreateGameObject("Main Camera");
        camera.SetTag(engine::Camera::kMainCameraTag);
        camera.transform().SetPosition({0.f, 35.f, -20.f});
        camera.transform().SetEulerAngles({45.f, 0.f, 0.f});
        camera.AddComponent<engine::Camera>();
    }
    void TearDown() override { engine::Backend::SetCurrent(nullptr); }

    // The position is the shape's centre and the size its full extent. The object belongs to the
    // runtime, so the mesh stays in the scene for later Collect calls until it is disabled.
    engine::MeshRenderer& Mesh(MeshShape shape, glm::vec3 position, glm::vec3 size) {
        engine::GameObject& object = runtime_.CreateGameObject("mesh");
        object.transform().SetPosition(position);
        auto* mesh = object.AddComponent<engine::MeshRenderer>();
        mesh->shape = shape;
        mesh->size = size;
        return *mesh;
    }
    void Collect() { collector_.Collect(list_); }

    // Declared before the runtime so that it is destroyed after it.
    engine::HeadlessBackend backend_;
    engine::Runtime runtime_;
    SceneCollector collector_;
    SceneDrawList list_;
};

TEST_F(SceneCollectorTest, PlacesMeshesByShapeAndSkipsWhatIsNotShown) {
    Mesh(MeshShape::Box, {0.f, 0.5f, 10.f}, {2.f, 1.f, 1.f});
    Mesh(MeshShape::Sphere, {1.f, 0.5f, 10.f}, glm::vec3(1.f)).gameObject().SetActive(false);
    Mesh(MeshShape::Sphere, {1.f, 0.5f, 10.f}, glm::vec3(1.f)).SetEnabled(false);
    // From (0, 35, -20) along the 45 degree view this box lies about 10 units forward but 38 below
    // the view's axis, so the angle puts it out of the picture.
    Mesh(MeshShape::Box, {0.f, 0.5f, -40.f}, glm::vec3(1.f));  // behind the camera
    Collect();
    ASSERT_TRUE(list_.hasCamera);
    const auto boxes = list_.InstancesOf(MeshPass::kOpaque, Shape(MeshShape::Box));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(list_.InstancesOf(MeshPass::kOpaque, Shape(MeshShape::Sphere)).empty());
    const glm::mat4& model = boxes[0].model;
    // glm indexes columns first: [0][0] is the width of 2, and column 3 is the translation, whose
    // z is 10.
    EXPECT_FLOAT_EQ(model[0][0], 2.f);
    EXPECT_FLOAT_EQ(model[3][2], 10.f);
    // The box's centre lands on screen: in clip space inside -w..w.
    const glm::vec4 clip = list_.viewProjection * model[3];
    // Both checks also demand a positive w, since no absolute value is below a negative one: a
    // centre behind the camera would fail.
    EXPECT_LT(std::abs(clip.x), clip.w);
    EXPECT_LT(std::abs(clip.y), clip.w);
}

// The capsule mesh under its one instance, moved as the vertex shader moves it, spans the
// capsule's height with round ends of its radius.
TEST_F(SceneCollectorTest, ACapsuleIsOneInstanceWhoseHalvesStretchToItsHeight) {
    // Centre 1 and height 1.8 give a span of 0.1 to 1.9. With radius 0.3 the end centres are 0.1 +
    // 0.3 = 0.4 and 1.9 - 0.3 = 1.6.
    Mesh(MeshShape::Capsule, {0.f, 1.f, 5.f}, {0.6f, 1.8f, 0.6f});
    Collect();
    ASSERT_EQ(list_.instanceCount(), 1u);
    const auto capsules = list_.InstancesOf(MeshPass::kOpaque, Shape(MeshShape::Capsule));
    ASSERT_EQ(capsules.size(), 1u);
    const MeshInstance& capsule = capsules[0];
    const MeshData mesh = BuildMesh(MeshShape::Capsule);
    ASSERT_FALSE(mesh.indices.empty());
    float lowest = 1e9f;
    float highest = -1e9f;
    float widest = 0.f;
    for (const MeshVertex& vertex : mesh.vertices) {
        const glm::vec3 local =
            vertex.position + glm::vec3(0.f, vertex.stretch * capsule.stretch, 0.f);
        const glm::vec3 world = capsule.model * glm::vec4(local, 1.f);
        lowest = std::min(lowest, world.y);
        highest = std::max(highest, world.y);
        widest = std::max(widest, std::hypot(world.x, world.z - 5.f));
        // The ends keep the radius: every vertex of either half lies on a sphere of radius 0.3
        // round that end's centre.
        const float endCentre = vertex.stretch > 0.f ? 1.6f : 0.4f;
        EXPECT_NEAR(glm::length(world - glm::vec3(0.f, endCentre, 5.f)), 0.3f, 1e-4f);
    }
    EXPECT_NEAR(lowest, 0.1f, 1e-4f);
    EXPECT_NEAR(highest, 1.9f, 1e-4f);
    EXPECT_NEAR(widest, 0.3f, 1e-4f);
}

// From the play camera a unit lies about 37 away, where 24 pixels are about 0.8 units.
TEST_F(SceneCollectorTest, SpheresAndCapsulesSmallOnScreenTakeTheCoarseMeshes) {
    struct Case {
        MeshShape shape;
        glm::vec3 size;
        std::size_t slot;
    };
    // The larger capsule is 0.6 wide, under the limit, but 1.8 tall, so a small width alone does
    // not make a mesh coarse. The box is as small as the first sphere and still keeps its usual
    // slot.
    const Case cases[] = {
        {MeshShape::Sphere, glm::vec3(0.3f), kCoarseSphereSlot},
        {MeshShape::Sphere, glm::vec3(2.f), Shape(MeshShape::Sphere)},
        {MeshShape::Capsule, {0.3f, 0.6f, 0.3f}, kCoarseCapsuleSlot},
        {MeshShape::Capsule, {0.6f, 1.8f, 0.6f}, Shape(MeshShape::Capsule)},
        {MeshShape::Box, glm::vec3(0.3f), Shape(MeshShape::Box)},
    };
    for (const Case& test : cases) {
        engine::MeshRenderer& mesh = Mesh(test.shape, {0.f, 1.f, 5.f}, test.size);
        Collect();
        EXPECT_EQ(list_.InstancesOf(MeshPass::kOpaque, test.slot).size(), 1u)
            << static_cast<int>(test.shape) << " of " << test.size.y;
        EXPECT_EQ(list_.instanceCount(), 1u);
        // The object outlives this turn of the loop, so without this the next case would count two
        // instances.
        mesh.SetEnabled(false);
    }
}

TEST_F(SceneCollectorTest, TranslucentMeshesAndGatePatternsAreMarked) {
    // The alpha of 0.4 set below moves the sphere to the blended pass, and its size of 2 keeps it
    // out of the coarse slot.
    engine::MeshRenderer& shell = Mesh(MeshShape::Sphere, {0.f, 1.f, 5.f}, glm::vec3(2.f));
    shell.color = {0.3f, 0.6f, 1.f, 0.4f};
    engine::MeshRenderer& gate = Mesh(MeshShape::Box, {1.6f, 1.f, 20.f}, {3.f, 2.f, 0.1f});
    gate.texture = "reduce";
    Collect();
    EXPECT_EQ(list_.InstancesOf(MeshPass::kBlended, Shape(MeshShape::Sphere)).size(), 1u);
    const auto boxes = list_.InstancesOf(MeshPass::kOpaque, Shape(MeshShape::Box));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].pattern, 2.f);
}

TEST_F(SceneCollectorTest, LabelsLandWhereTheCameraSeesThemAndShrinkWithDistance) {
    // The near label is made first, so the far-first order checked below cannot be the order of
    // creation. Equal character sizes leave depth, about 45 against 80 units, as the cause of the
    // smaller text.
    for (const float z : {10.f, 60.f}) {
        engine::GameObject& object = runtime_.CreateGameObject("label");
        object.transform().SetPosition({0.f, 2.f, z});
        auto* label = object.AddComponent<engine::TextMesh>();
        label->SetText(z < 20.f ? "+3" : "X2");
        label->characterSize = 1.f;
    }
    runtime_.CreateGameObject("empty").AddComponent<engine::TextMesh>();
    Collect();
    ASSERT_EQ(list_.labels.size(), 2u);
    // Far first, so near labels are drawn over them.
    EXPECT_EQ(list_.labels[0].text, "X2");
    EXPECT_EQ(list_.labels[1].text, "+3");
    EXPECT_LT(list_.labels[0].pixelSize, list_.labels[1].pixelSize);
    const engine::Camera* camera = engine::Camera::main();
    const glm::vec3 expected = camera->WorldToScreenPoint({0.f, 2.f, 10.f});
    EXPECT_NEAR(list_.labels[1].position.x, expected.x, 0.01f);
    EXPECT_NEAR(list_.labels[1].position.y, expected.y, 0.01f);
}

TEST_F(SceneCollectorTest, ParticlesFadeAndEndWithTheirLifetime) {
    engine::GameObject& object = runtime_.CreateGameObject("burst");
    object.transform().SetPosition({0.f, 1.f, 8.f});
    auto* burst = object.AddComponent<engine::ParticleSystem>();
    burst->count = 10;
    burst->lifetime = 0.5f;
    burst->startColor = {1.f, 0.8f, 0.2f, 1.f};
    burst->Play();
    // 0.1 of 0.5 seconds is a fifth of the lifetime, so the alpha has to lie strictly between the
    // starting 1 and 0.
    runtime_.Frame(0.1f);
    Collect();
    const auto& glows = list_.glows;
    ASSERT_EQ(glows.size(), 10u * 6u);  // a quad of two triangles a particle
    for (const GlowVertex& corner : glows) {
        EXPECT_LT(corner.color.w, 1.f);
        EXPECT_GT(corner.color.w, 0.f);
    }
    // 40 frames add 0.67 seconds; with the first 0.1 that is 0.77, past the lifetime of 0.5.
    for (int i = 0; i < 40; ++i) {
        runtime_.Frame(1.f / 60.f);
    }
    Collect();
    EXPECT_TRUE(list_.glows.empty());
}

TEST_F(SceneCollectorTest, ATrailFollowsItsObjectAndForgetsItOnClear) {
    engine::GameObject& object = runtime_.CreateGameObject("bullet");
    auto* trail = object.AddComponent<engine::TrailRenderer>();
    trail->time = 1.f;
    // Five frames last about 0.08 seconds, far below the trail's time of 1, so no point has
    // expired when the quads are counted.
    for (int i = 0; i < 5; ++i) {
        object.transform().SetPosition({0.f, 1.f, 5.f + static_cast<float>(i)});
        runtime_.Frame(1.f / 60.f);
        Collect();
    }
    EXPECT_EQ(list_.glows.size(), 4u * 6u);  // one quad between each two of five points
    trail->Clear();
    // Moving aside would expose a leftover: an old point would join this one in a quad, while a
    // single new point makes none.
    object.transform().SetPosition({2.f, 1.f, 5.f});
    runtime_.Frame(1.f / 60.f);
    Collect();
    EXPECT_TRUE(list_.glows.empty());
}

// The capsule is absent because its vertices reach their final place through the stretch, checked
// above. These shapes stay within half a unit of the centre, so an instance's scale is its real
// size.
TEST(SceneMeshes, EveryShapeFitsTheUnitCubeWithUnitNormals) {
    for (const MeshShape shape :
         {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Plane}) {
        const MeshData mesh = BuildMesh(shape);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (const MeshVertex& vertex : mesh.vertices) {
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_LE(std::abs(vertex.position[axis]), 0.5f + 1e-5f);
            }
            EXPECT_NEAR(glm::length(vertex.normal), 1.f, 1e-4f);
        }
        // An index past the last vertex would make a draw read outside the vertex data.
        for (const auto index : mesh.indices) {
            EXPECT_LT(index, mesh.vertices.size());
        }
    }
}

}  // namespace scene_collector_test
}  // namespace app
