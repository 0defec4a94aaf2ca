// A query between two steps must see every change made since the last sync, exactly as a fresh
// description of each collider gives it, whatever was changed: a parent's pose, the collider's
// own fields, its layer, its enabled state, its parent, or its existence.

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsTestSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace query_sync_test {

using testing::Contains;
using testing::Not;

// The glm constructor takes w first, so this is the rotation that turns nothing.
const glm::quat kIdentity(1.f, 0.f, 0.f, 0.f);

// Holds a small scene in which the box hangs under a parent object and the capsule's object has
// none. One helper compares the proxies in the physics world with fresh descriptions; the other
// only reports what a wide query finds, which suits checks that something is absent.
class QuerySyncTest : public testing::Test {
protected:
    // Runs after the member initialisers below have made the objects. With the road unturned, the
    // box centre lies at (1.5, 1, 24): 20 + 4 along z, and the offset (0, 1, 0) sits on the
    // piece's own turning axis, so the turn leaves it alone. The closing step makes each test
    // start from a world that has already been stepped.
    QuerySyncTest() {
        road.transform().SetPosition({0.f, 0.f, 20.f});
        piece.transform().SetLocalPosition({1.5f, 0.f, 4.f});
        piece.transform().SetLocalRotation(glm::angleAxis(0.4f, glm::vec3(0, 1, 0)));
        box.size = {1.f, 2.f, 0.5f};
        box.center = {0.f, 1.f, 0.f};
        box.isTrigger = true;
        figure.transform().SetPosition({-2.f, 0.f, 10.f});
        capsule.radius = 0.4f;
        capsule.height = 2.f;
        other.transform().SetPosition({0.f, 3.f, -6.f});
        physics.Step(0.02f);
    }

    // Runs a query (which syncs) and checks that every collider's proxy is what a fresh
    // description gives, and that a tiny box at its fresh position finds it.
    void ExpectQueriesSeeTheColliders(const std::string& change) {
        for (const Collider* collider : colliders) {
            const ProxyDesc fresh = collider->Describe();
            std::vector<Collider*> found;
            // The query has to come before Find below because it does the sync; in the other order
            // the world could still hold the old proxy.
            physics.OverlapBox(fresh.pose.position, glm::vec3(0.01f), kIdentity, LayerMask::All(),
                               found);
            EXPECT_THAT(found, Contains(collider)) << change;
            const ProxyDesc* const synced = physics.world().Find(collider->proxy());
            // The pointer is dereferenced below, so a missing proxy must stop the helper here.
            // ASSERT leaves only this function; the calling test carries on.
            ASSERT_NE(synced, nullptr) << change;
            EXPECT_EQ(synced->shape, fresh.shape) << change;
            // Poses are compared exactly, without a tolerance, so the sync has to arrive at the
            // very same floats as Describe.
            EXPECT_EQ(synced->pose.position, fresh.pose.position) << change;
            EXPECT_EQ(synced->pose.rotation, fresh.pose.rotation) << change;
            EXPECT_EQ(synced->layer, fresh.layer) << change;
            EXPECT_EQ(synced->isTrigger, fresh.isTrigger) << change;
        }
    }

    std::vector<Collider*> QueryAround(const glm::vec3& at) {
        std::vector<Collider*> found;
        physics.OverlapBox(at, glm::vec3(3.f), kIdentity, LayerMask::All(), found);
        return found;
    }

    // Declaration order matters: physics is taken from testSystem, piece needs road, and each
    // collider needs its object. Destruction runs in reverse, so testSystem goes before the
    // runtime.
    Runtime runtime;
    test::PhysicsTestSystem testSystem;
    PhysicsSystem& physics = testSystem.get();
    GameObject& road = runtime.CreateGameObject("road");
    GameObject& piece = runtime.CreateGameObject("piece", &road.transform());
    BoxCollider& box = *piece.AddComponent<BoxCollider>();
    GameObject& figure = runtime.CreateGameObject("figure");
    CapsuleCollider& capsule = *figure.AddComponent<CapsuleCollider>();
    GameObject& other = runtime.CreateGameObject("other");
    // The helper dereferences each entry, so a test that destroys a collider must take it out of
    // this list first.
    std::vector<const Collider*> colliders{&box, &capsule};  // the live ones
};

// Every change comes after a query and before the next one, with no step in between.
TEST_F(QuerySyncTest, EachChangeBetweenTwoQueriesIsSeenByTheSecond) {
    // The changes pile up: each entry starts from the scene the earlier ones left, so reordering
    // them alters what later entries exercise.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"parent moved",
         [&] {
             // Moves only the parent: the box centre goes from z = 24 to z = 18 though neither the
             // piece nor the box is touched.
             road.transform().SetPosition({0.f, 0.f, 14.f});
         }},
        {"parent moved again",
         [&] {
             road.transform().SetPosition({0.f, 0.f, 13.5f});
         }},
        {"parent turned",
         [&] { road.transform().SetRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0))); }},
        {"parent moved while turned",
         [&] {
             road.transform().SetPosition({1.f, 0.f, 12.f});
         }},
        {"box moved on its own and its centre moved too",
         [&] {
             piece.transform().SetLocalPosition({1.f, 0.5f, 3.f});
             box.center = {0.f, 0.5f, 0.5f};
         }},
        {"box turned on its own",
         [&] { piece.transform().SetLocalRotation(glm::angleAxis(-0.9f, glm::vec3(1, 0, 0))); }},
        {"parent turned back", [&] { road.transform().SetRotation(kIdentity); }},
        {"parent scaled",
         [&] {
             // The piece is tilted about X by now, so the uneven scale acts on a turned child. The
             // expected result is whatever Describe makes of that.
             road.transform().SetLocalScale({1.f, 1.5f, 2.f});
         }},
        {"parent scaled and turned at once",
         [&] {
             road.transform().SetLocalScale({1.5f, 1.f, 1.2f});
             road.transform().SetRotation(glm::angleAxis(-0.4f, glm::vec3(0, 1, 0)));
         }},
        {"box resized",
         [&] {
             box.size = {3.f, 1.f, 1.f};
         }},
        {"box centre moved",
         [&] {
             box.center = {0.f, 0.f, 2.f};
         }},
        {"box no longer a trigger", [&] { box.isTrigger = false; }},
        {"object moved to another layer", [&] { piece.SetLayer(9); }},
        {"capsule laid along X", [&] { capsule.direction = CapsuleCollider::kAlongX; }},
        {"capsule widened", [&] { capsule.radius = 0.9f; }},
        {"capsule moved itself",
         [&] {
             figure.transform().SetPosition({-3.f, 0.f, 11.f});
         }},
        {"box reparented", [&] { piece.transform().SetParent(&other.transform(), false); }},
        {"new parent moved",
         [&] {
             // This object had no collider below it until the reparenting, so its moves matter to
             // the box only from here on.
             other.transform().SetPosition({2.f, 3.f, -8.f});
         }},
        {"two changes at once",
         [&] {
             other.transform().SetPosition({2.f, 3.f, -9.f});
             capsule.height = 4.f;
         }},
    };
    // Checks the untouched scene first, so that a setup fault is not blamed on the first change,
    // and so that this change too follows a query.
    ExpectQueriesSeeTheColliders("none");
    for (const auto& [name, change] : changes) {
        change();
        ExpectQueriesSeeTheColliders(name);
    }
}

TEST_F(QuerySyncTest, ADisabledColliderIsGoneAtOnceAndComesBackWhereItIsNow) {
    const glm::vec3 at = box.Describe().pose.position;
    // Without this, the later check for absence could pass merely because the query misses the
    // box's place.
    ASSERT_THAT(QueryAround(at), Contains(&box));

    box.SetEnabled(false);
    EXPECT_THAT(QueryAround(at), Not(Contains(&box)));

    road.transform().SetPosition({0.f, 0.f, 40.f});  // moved and turned while disabled
    road.transform().SetRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    box.SetEnabled(true);
    // The box centre is now near z = 42.8, far from the old z = 24, so finding it here would mean
    // it came back with its old pose.
    EXPECT_THAT(QueryAround(at), Not(Contains(&box)));
    ExpectQueriesSeeTheColliders("enabled again after a move");

    // Here the component stays enabled and its object is switched off, which must hide the box
    // just the same.
    piece.SetActive(false);
    EXPECT_THAT(QueryAround(box.Describe().pose.position), Not(Contains(&box)));
}

TEST_F(QuerySyncTest, ADestroyedColliderIsNeverFoundAgain) {
    // Copied out now, because box and piece are dangling references once the object is destroyed.
    const glm::vec3 at = box.Describe().pose.position;
    ASSERT_THAT(QueryAround(at), Contains(&box));
    runtime.DestroyImmediate(&piece);
    colliders = {&capsule};
    const std::vector<Collider*> found = QueryAround(at);
    // The list can be required to be empty because the capsule, at z = 10, is far outside a query
    // around z = 24.
    EXPECT_TRUE(found.empty());
    ExpectQueriesSeeTheColliders("after the box was destroyed");  // the capsule only
}

}  // namespace query_sync_test
}  // namespace engine
