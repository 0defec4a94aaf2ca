/*
 * Drives the physics system through real game objects and checks which trigger callbacks
 * components receive, in what order, and what proxy each collider ends up with. The fixture builds
 * objects, attaches recorders that write callbacks into one shared log, and returns the log of a
 * single step. Collider fields and transforms are changed freely between steps, and the next step
 * or box query picks them up. Several tests change the scene from inside a callback, where
 * destroyed or disabled colliders must not be announced further.
 */
#include "engine/physics/PhysicsSystem.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsTestSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace physics_system_test {

using testing::ElementsAre;
using testing::IsEmpty;

// Writes "self enter other" / "self exit other" for every trigger callback it gets.
class Recorder : public Component {
public:
    // Keeps a reference, not a copy, so all recorders of a test append to one list and the order
    // between objects can be checked.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void OnTriggerEnter(Collider& other) override {
        log_.push_back(gameObject().name() + " enter " + other.gameObject().name());
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerExit(Collider& other) override {
        log_.push_back(gameObject().name() + " exit " + other.gameObject().name());
    }
    // Optional hook, run after the line is logged, so the callback is on record even if the hook
    // destroys or disables something.
    std::function<void(Collider&)> onEnter;

private:
    std::vector<std::string>& log_;
};

// Member order matters here: the runtime is built first, then the physics system, which must come
// after the runtime.
class PhysicsSystemTest : public testing::Test {
protected:
    GameObject& Object(const std::string& name, const glm::vec3& at, int layer = 0) {
        GameObject& object = runtime.CreateGameObject(name);
        object.transform().SetPosition(at);
        object.SetLayer(layer);
        return object;
    }
    // The fields are set after AddComponent, when the collider has already joined with its
    // defaults. The proxy catches up at the next step or query.
    SphereCollider& Sphere(GameObject& object, float radius, bool trigger) {
        auto* collider = object.AddComponent<SphereCollider>();
        collider->radius = radius;
        collider->isTrigger = trigger;
        return *collider;
    }
    BoxCollider& Box(GameObject& object, const glm::vec3& size, bool trigger) {
        auto* collider = object.AddComponent<BoxCollider>();
        collider->size = size;
        collider->isTrigger = trigger;
        return *collider;
    }
    Recorder& Record(GameObject& object) { return *object.AddComponent<Recorder>(log); }
    // Clears the log first, so the result holds this step's callbacks alone. It returns a copy,
    // which a later step can't change.
    std::vector<std::string> Step() {
        log.clear();
        physics.Step(0.02f);
        return log;
    }

    Runtime runtime;
    test::PhysicsTestSystem testSystem;
    PhysicsSystem& physics = testSystem.get();
    std::vector<std::string> log;
};

// The sphere reaches z = 0.5 and the box starts at 0.8 - 0.5 = 0.3, so they overlap at the start.
// At 0.1 the sphere reaches 0.6 and still touches, which must stay silent. At -0.5 it reaches 0,
// short of 0.3, and the contact ends.
TEST_F(PhysicsSystemTest, BothSidesHearEnterOnceAndExitOnce) {
    GameObject& bullet = Object("bullet", {0, 0, 0});
    Sphere(bullet, 0.5f, true);
    Record(bullet);
    GameObject& enemy = Object("enemy", {0, 0, 0.8f});
    Box(enemy, glm::vec3(1.f), false);
    Record(enemy);
    Record(enemy).SetEnabled(false);  // disabled components hear nothing

    EXPECT_THAT(Step(), ElementsAre("bullet enter enemy", "enemy enter bullet"));
    bullet.transform().SetPosition({0, 0, 0.1f});
    EXPECT_THAT(Step(), IsEmpty());
    bullet.transform().SetPosition({0, 0, -0.5f});
    EXPECT_THAT(Step(), ElementsAre("bullet exit enemy", "enemy exit bullet"));
    EXPECT_THAT(Step(), IsEmpty());
}

// The spheres share one centre, so only the rule that a contact needs at least one trigger keeps
// them silent.
TEST_F(PhysicsSystemTest, TwoSolidCollidersNeverTouch) {
    GameObject& a = Object("a", {0, 0, 0});
    Sphere(a, 1.f, false);
    Record(a);
    GameObject& b = Object("b", {0, 0, 0});
    Sphere(b, 1.f, false);
    EXPECT_THAT(Step(), IsEmpty());
}

// Both objects sit at the origin throughout, so each enter and exit here comes from the layers
// alone. Layers 8 and 9 are kept apart, while 8 and 10 still have the matrix's default of
// colliding.
TEST_F(PhysicsSystemTest, TheLayerMatrixFiltersByTheObjectsLayer) {
    physics.collisionMatrix().SetCollides(8, 9, false);
    GameObject& probe = Object("probe", {0, 0, 0}, 8);
    Sphere(probe, 1.f, true);
    Record(probe);
    GameObject& wall = Object("wall", {0, 0, 0}, 9);
    Box(wall, glm::vec3(1.f), false);
    EXPECT_THAT(Step(), IsEmpty());

    wall.SetLayer(10);  // picked up at the next step
    EXPECT_THAT(Step(), ElementsAre("probe enter wall"));
    wall.SetLayer(9);
    EXPECT_THAT(Step(), ElementsAre("probe exit wall"));
}

TEST_F(PhysicsSystemTest, DisablingAColliderGivesExitAndReenablingEntersAgain) {
    GameObject& probe = Object("probe", {0, 0, 0});
    Sphere(probe, 1.f, true);
    Record(probe);
    GameObject& coin = Object("coin", {0, 0, 0.5f});
    SphereCollider& coinCollider = Sphere(coin, 0.5f, true);
    Record(coin);
    Step();

    coinCollider.SetEnabled(false);
    // The proxy id is given up at once, but the exit callbacks wait for the next step. Both
    // recorders hear them, as only the collider was disabled.
    EXPECT_EQ(coinCollider.proxy(), ProxyId{});
    EXPECT_THAT(Step(), ElementsAre("probe exit coin", "coin exit probe"));
    coinCollider.SetEnabled(true);
    EXPECT_THAT(Step(), ElementsAre("probe enter coin", "coin enter probe"));

    coin.SetActive(false);  // its components no longer hear anything; the other side does
    EXPECT_THAT(Step(), ElementsAre("probe exit coin"));
}

// Unlike a disabled collider, a destroyed one can't be handed to OnTriggerExit, so the probe gets
// no callback for a contact it was told had begun.
TEST_F(PhysicsSystemTest, ADestroyedColliderLeavesNoExitBehind) {
    GameObject& probe = Object("probe", {0, 0, 0});
    Sphere(probe, 1.f, true);
    Record(probe);
    GameObject& coin = Object("coin", {0, 0, 0.5f});
    Sphere(coin, 0.5f, true);
    Step();

    runtime.DestroyImmediate(&coin);
    EXPECT_THAT(Step(), IsEmpty());
    // The proxy left the world together with its collider; only the probe's remains.
    EXPECT_EQ(physics.world().size(), 1u);
}

// The bullet touches two boxes, spanning z 0 to 1 and -1 to 0. Its callback destroys the first one
// while the events of the same step are still being delivered, so delivery must notice that a
// collider is gone before calling its components or passing it on.
TEST_F(PhysicsSystemTest, DestroyingTheOtherSideInsideACallbackIsSafe) {
    GameObject& bullet = Object("bullet", {0, 0, 0});
    Sphere(bullet, 0.5f, true);
    Recorder& hits = Record(bullet);
    GameObject& first = Object("first", {0, 0, 0.5f});
    Box(first, glm::vec3(1.f), false);
    Record(first);
    GameObject& second = Object("second", {0, 0, -0.5f});
    Box(second, glm::vec3(1.f), false);
    Record(second);
    hits.onEnter = [&](Collider& other) {
        if (&other.gameObject() == &first) {
            runtime.DestroyImmediate(&other.gameObject());
        }
    };

    // The first enemy is gone before it can hear of the contact; the second still does.
    EXPECT_THAT(Step(),
                ElementsAre("bullet enter first", "bullet enter second", "second enter bullet"));
    // The contact with the second box goes on and the destroyed one gives no exit, so nothing is
    // left to report.
    EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(PhysicsSystemTest, DeferredDestroyInsideACallbackStillNotifiesBothSides) {
    GameObject& bullet = Object("bullet", {0, 0, 0});
    Sphere(bullet, 0.5f, true);
    Recorder& hits = Record(bullet);
    GameObject& enemy = Object("enemy", {0, 0, 0.5f});
    Box(enemy, glm::vec3(1.f), false);
    Record(enemy);
    // Destroy only marks the bullet. It is still alive when the enemy's turn comes, so the enemy
    // can be given a valid Collider, in contrast to DestroyImmediate in the test above.
    hits.onEnter = [&](Collider&) { runtime.Destroy(&bullet); };

    EXPECT_THAT(Step(), ElementsAre("bullet enter enemy", "enemy enter bullet"));
    runtime.Frame(0.f);  // the end of the frame destroys the bullet
    EXPECT_THAT(Step(), IsEmpty());
}

// Both members overlap the volume in the same step, but the leader's callback switches it off
// before the follower's pair is delivered. That pair must then be dropped, and its exit too, or
// the follower would hear the end of a contact it never heard begin.
TEST_F(PhysicsSystemTest, AVolumeSwitchedOffByItsFirstVisitorFiresOnce) {
    GameObject& volume = Object("volume", {0, 0, 0});
    BoxCollider& volumeCollider = Box(volume, glm::vec3(4.f), true);
    // Without this the two members, both triggers at the same spot, would also enter each other.
    physics.collisionMatrix().SetCollides(1, 1, false);  // squad members ignore each other
    for (const char* name : {"leader", "follower"}) {
        GameObject& member = Object(name, {0, 0, 0}, 1);
        Sphere(member, 0.3f, true);
        Record(member).onEnter = [&](Collider& other) { other.SetEnabled(false); };
    }

    EXPECT_THAT(Step(), ElementsAre("leader enter volume"));
    // Only the pair that was announced ends.
    EXPECT_THAT(Step(), ElementsAre("leader exit volume"));
    EXPECT_FALSE(volumeCollider.enabled());
    EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(PhysicsSystemTest, CollidersCreatedInsideACallbackJoinTheNextStep) {
    GameObject& probe = Object("probe", {0, 0, 0});
    Sphere(probe, 1.f, true);
    Recorder& recorder = Record(probe);
    GameObject& spawner = Object("spawner", {0, 0, 0});
    Box(spawner, glm::vec3(1.f), false);
    recorder.onEnter = [&](Collider& other) {
        // The guard keeps the hook from spawning again when the probe enters the spawned sphere in
        // the second step.
        if (&other.gameObject() == &spawner) {
            Sphere(Object("spawned", {0, 0, 0.5f}), 0.2f, false);
            // A nested step would work on the very events being delivered. The call returns
            // without effect, so the log gets no line from it.
            physics.Step(0.02f);  // refused: already stepping
        }
    };
    EXPECT_THAT(Step(), ElementsAre("probe enter spawner"));
    EXPECT_THAT(Step(), ElementsAre("probe enter spawned"));
}

// A turn of 45 degrees about Y points the box's long Z axis along x = z. The sphere at (3, 0, 3)
// lies about 4.24 along it, inside the half length of 5, while (3, 0, -3) is as far off sideways,
// against a half width of 0.1. The other layer and the disabled collider lie on the diagonal, so
// only the mask and the enabled check leave them out.
TEST_F(PhysicsSystemTest, OverlapBoxReturnsCollidersInsideTheRotatedBox) {
    Layers::SetName(8, "Enemy");
    GameObject& onDiagonal = Object("onDiagonal", {3, 0, 3}, 8);
    SphereCollider& hit = Sphere(onDiagonal, 0.3f, false);
    GameObject& trigger = Object("trigger", {-2, 0, -2}, 8);
    BoxCollider& triggerHit = Box(trigger, glm::vec3(0.4f), true);
    GameObject& offDiagonal = Object("offDiagonal", {3, 0, -3}, 8);
    Sphere(offDiagonal, 0.3f, false);
    GameObject& otherLayer = Object("otherLayer", {1, 0, 1}, 3);
    Sphere(otherLayer, 0.3f, false);
    GameObject& off = Object("off", {-1, 0, -1}, 8);
    Sphere(off, 0.3f, false).SetEnabled(false);

    const glm::quat diagonal = glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0));
    std::vector<Collider*> found;
    // No step has run yet, so the query itself must bring the proxies up to date with the fields
    // set after AddComponent.
    physics.OverlapBox({0, 0, 0}, {0.1f, 1.f, 5.f}, diagonal, Layers::GetMask({"Enemy"}), found);
    // Queries return triggers as well as solid colliders.
    EXPECT_THAT(found, ElementsAre(&hit, &triggerHit));

    // Moves since the last step count at once.
    offDiagonal.transform().SetPosition({2, 0, 2});
    physics.OverlapBox({0, 0, 0}, {0.1f, 1.f, 5.f}, diagonal, LayerMask::Of(8), found);
    EXPECT_EQ(found.size(), 3u);
    // The name table is static and this fixture doesn't reset it, so "Enemy" would otherwise stay
    // for later tests.
    Layers::Reset();
}

TEST_F(PhysicsSystemTest, ScaleAndParentsShapeTheProxy) {
    GameObject& root = Object("root", {0, 0, 0});
    root.transform().SetLocalScale(glm::vec3(2.f));
    GameObject& child = runtime.CreateGameObject("child", &root.transform());
    child.transform().SetLocalPosition({0, 0, 5});
    BoxCollider& box = Box(child, glm::vec3(1.f), true);
    box.center = {0, 1, 0};

    // Local position (0, 0, 5) and center (0, 1, 0) under a parent scaled by 2.
    Step();
    const ProxyDesc* desc = physics.world().Find(box.proxy());
    ASSERT_NE(desc, nullptr);
    // Size 1 times scale 2 is 2, stored as half extents of 1. The bounds below are the centre (0,
    // 2, 10) plus and minus 1.
    EXPECT_EQ(desc->shape, Shape::Box(glm::vec3(1.f)));
    EXPECT_EQ(desc->pose.position, glm::vec3(0, 2, 10));
    const Aabb bounds = box.bounds();
    EXPECT_EQ(bounds.min, glm::vec3(-1, 1, 9));
    EXPECT_EQ(bounds.max, glm::vec3(1, 3, 11));

    root.transform().SetPosition({0, 0, -10});  // the child follows its parent
    box.size = {2, 2, 2};
    box.isTrigger = false;
    // Picks up three changes at once, a moved parent, a new size and a cleared trigger flag. Half
    // of 2 times scale 2 gives extents of 2, and z becomes -10 + 2 * 5 = 0.
    Step();
    desc = physics.world().Find(box.proxy());
    EXPECT_EQ(desc->shape, Shape::Box(glm::vec3(2.f)));
    EXPECT_EQ(desc->pose.position, glm::vec3(0, 2, 0));
    EXPECT_FALSE(desc->isTrigger);
}

// Whatever moves the parent (scrolling, turning, scaling) or the collider's own fields, the
// proxy after a step is exactly what a fresh description of the collider gives.
TEST_F(PhysicsSystemTest, AColliderBelowAMovingParentMatchesAFreshDescription) {
    GameObject& road = Object("road", {0, 0, 0});
    GameObject& piece = runtime.CreateGameObject("piece", &road.transform());
    piece.transform().SetLocalPosition({1.5f, 0.f, 12.f});
    piece.transform().SetLocalRotation(glm::angleAxis(0.4f, glm::vec3(0, 1, 0)));
    BoxCollider& box = Box(piece, {1.f, 2.f, 0.5f}, true);
    box.center = {0.f, 1.f, 0.f};
    Transform& parent = road.transform();
    // The changes pile up, each applied on top of the earlier ones. Plain moves come back after
    // the turn and after the scale, so a step that reuses an old rotation or size for a mere move
    // would show up here.
    const std::function<void()> changes[] = {
        [&] {
            parent.SetPosition({0.f, 0.f, -0.37f});
        },
        [&] {
            parent.SetPosition({0.f, 0.f, -0.74f});
        },
        [&] { parent.SetRotation(glm::angleAxis(0.2f, glm::vec3(0, 1, 0))); },
        [&] {
            parent.SetPosition({0.f, 0.f, -1.11f});
        },
        [&] {
            parent.SetLocalScale({1.f, 1.5f, 1.f});
        },
        [&] {
            parent.SetPosition({0.f, 0.f, -1.48f});
        },
        [&] {
            box.size = {3.f, 1.f, 1.f};
        },
        [&] {
            box.center = {0.f, 0.f, 2.f};
        },
        [&] { piece.transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f)); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        Step();
        const ProxyDesc* const synced = physics.world().Find(box.proxy());
        ASSERT_NE(synced, nullptr);
        // Describe builds the proxy anew from the transform and fields. The comparison is exact,
        // with no tolerance, so a quicker update inside the step must give the very same floats.
        const ProxyDesc fresh = box.Describe();
        EXPECT_EQ(synced->shape, fresh.shape) << "change " << i;
        EXPECT_EQ(synced->pose.position, fresh.pose.position) << "change " << i;
        EXPECT_EQ(synced->pose.rotation, fresh.pose.rotation) << "change " << i;
    }
}

// One row of the capsule table: the collider's direction and scale going in, the world shape and
// axis expected out.
struct CapsuleCase {
    const char* name;
    int direction;
    glm::vec3 scale;
    Shape expected;
    glm::vec3 segmentAxis;  // where the shape's own Y points in the world
};

class CapsuleShapes : public PhysicsSystemTest, public testing::WithParamInterface<CapsuleCase> {};

TEST_P(CapsuleShapes, HeightRunsAlongTheChosenAxis) {
    const CapsuleCase& c = GetParam();
    GameObject& object = Object("capsule", {0, 0, 0});
    object.transform().SetLocalScale(c.scale);
    auto* capsule = object.AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3.f;
    capsule->direction = c.direction;
    Step();
    const ProxyDesc* desc = physics.world().Find(capsule->proxy());
    ASSERT_NE(desc, nullptr);
    EXPECT_FLOAT_EQ(desc->shape.radius, c.expected.radius);
    EXPECT_FLOAT_EQ(desc->shape.halfHeight, c.expected.halfHeight);
    // The shape always runs along its own Y, so the pose's rotation has to turn Y onto the chosen
    // axis. The sign counts too: AlongX must give +X, not -X.
    const glm::vec3 axis = desc->pose.rotation * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::length(axis - c.segmentAxis), 0.f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, CapsuleShapes,
    testing::Values(
        CapsuleCase{
            "AlongY", CapsuleCollider::kAlongY, {1, 1, 1}, Shape::Capsule(0.5f, 1.f), {0, 1, 0}},
        CapsuleCase{
            "AlongX", CapsuleCollider::kAlongX, {1, 1, 1}, Shape::Capsule(0.5f, 1.f), {1, 0, 0}},
        CapsuleCase{
            "AlongZ", CapsuleCollider::kAlongZ, {1, 1, 1}, Shape::Capsule(0.5f, 1.f), {0, 0, 1}},
        // Height scales with its own axis, the radius with the larger of the other two.
        CapsuleCase{"ScaledAlongY",
                    CapsuleCollider::kAlongY,
                    {1, 2, 3},
                    Shape::Capsule(1.5f, 1.5f),
                    {0, 1, 0}},
        // Too short for its radius: a sphere.
        CapsuleCase{"FlattenedToSphere",
                    CapsuleCollider::kAlongY,
                    {1, 0.2f, 1},
                    Shape::Capsule(0.5f, 0.f),
                    {0, 1, 0}},
        CapsuleCase{"BadDirectionUsesY", 7, {1, 1, 1}, Shape::Capsule(0.5f, 1.f), {0, 1, 0}}),
    [](const testing::TestParamInfo<CapsuleCase>& info) { return info.param.name; });

TEST_F(PhysicsSystemTest, SphereRadiusScalesWithTheLargestAxis) {
    GameObject& object = Object("ball", {0, 0, 0});
    object.transform().SetLocalScale({1, 3, 2});
    SphereCollider& sphere = Sphere(object, 0.5f, true);
    Step();
    // The largest factor of (1, 3, 2) is 3, and 0.5 * 3 = 1.5. A sphere can't follow an uneven
    // scale, so one factor has to serve for all axes.
    EXPECT_EQ(physics.world().Find(sphere.proxy())->shape, Shape::Sphere(1.5f));
}

// No continuous detection: shapes are tested where each step leaves them. A shot that moves
// farther in one step than the wall's thickness plus its own diameter can be on one side of the
// wall at one step and on the other side at the next, and nothing is reported; a slower one is
// caught.
TEST_F(PhysicsSystemTest, AFastShotCanPassAThinWallBetweenSteps) {
    GameObject& wall = Object("wall", {0, 0, 10});
    Box(wall, {8.f, 4.f, 0.2f}, true);
    // Only the wall records, so one pass through it counts 2: one enter and one exit.
    Record(wall);
    const auto fly = [&](const char* name, float speed) {
        GameObject& shot = Object(name, {0, 0, 0});
        Sphere(shot, 0.05f, true);
        shot.AddComponent<Rigidbody>()->velocity = {0, 0, speed};
        int contacts = 0;
        // The cap of 200 steps ends the loop even if the shot doesn't move. The slow shot needs
        // about 100 steps to reach z = 12.
        for (int step = 0; step < 200 && shot.transform().position().z < 12.f; ++step) {
            contacts += static_cast<int>(Step().size());
        }
        // Removes the shot before the next one flies, so each count belongs to a single shot.
        runtime.DestroyImmediate(&shot);
        return contacts;
    };
    // 60 units/s: 1.2 units a step against a 0.2 wall and a 0.1 shot, from 9.6 straight to 10.8.
    EXPECT_EQ(fly("fast", 60.f), 0);
    // 6 units/s: 0.12 units a step, so some step lands inside the wall.
    EXPECT_EQ(fly("slow", 6.f), 2);
}

// Colliders find their system through PhysicsSystem::Current(), so a second instance must leave it
// alone. Otherwise the sphere would join a world that the first system never steps.
TEST(PhysicsSystemLifetime, ASecondSystemDoesNotTakeOver) {
    Runtime runtime;
    test::PhysicsTestSystem first;
    PhysicsSystem second;
    EXPECT_EQ(PhysicsSystem::Current(), &first.get());
    GameObject& object = runtime.CreateGameObject("a");
    const SphereCollider* sphere = object.AddComponent<SphereCollider>();
    EXPECT_NE(first.get().world().Find(sphere->proxy()), nullptr);
    EXPECT_EQ(second.world().size(), 0u);
}

}  // namespace physics_system_test
}  // namespace engine
