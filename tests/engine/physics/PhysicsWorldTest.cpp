/*
 * Tests the collision world directly, with plain shapes and ids instead of game objects. Proxies
 * are added, moved, filtered and removed between steps, and each step turns the overlapping pairs
 * into a sorted contact list plus enter and exit events against the step before. Box queries are
 * checked separately, since they must see changes at once, without a step. Small scenes pin down
 * single rules, two tests compare an updated proxy with an equivalent one, and the last runs a
 * random scene against a brute-force check of all pairs.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ShapeOverlap.h"

namespace engine {
namespace physics_world_test {

// glm's constructor takes w first, so this is no rotation.
const glm::quat kIdentity(1.f, 0.f, 0.f, 0.f);

class PhysicsWorldTest : public testing::Test {
protected:
    // The helpers add enabled, unrotated proxies. The returned ids rise in order of adding while
    // no slot is reused, and the tests rely on this for which proxy comes first in a pair.
    ProxyId AddSphere(const glm::vec3& at, float radius, bool trigger, int layer = 0,
                      void* user = nullptr) {
        return world.Add({Shape::Sphere(radius), {at, kIdentity}, layer, trigger, true, user});
    }
    ProxyId AddBox(const glm::vec3& at, const glm::vec3& half, bool trigger, int layer = 0,
                   void* user = nullptr) {
        return world.Add({Shape::Box(half), {at, kIdentity}, layer, trigger, true, user});
    }
    void MoveTo(ProxyId id, const glm::vec3& at) { world.SetPose(id, at, kIdentity); }

    // Copies the events out of the world's own list, so a result can still be read after the next
    // step.
    std::vector<ContactEvent> StepEvents() {
        world.Step();
        return {world.events().begin(), world.events().end()};
    }

    PhysicsWorld world;
};

// Compares the ids only. The user pointers in the pair are left to the tests that care about them.
MATCHER_P3(IsEvent, type, a, b, "") {
    return arg.type == type && arg.pair.a == a && arg.pair.b == b;
}

// The sphere's far side is at z = 0.5 and the box's near side at 0.3. Moved to 0.1 the sphere
// still reaches 0.6, so the contact stays in contacts() with no event. At -0.3 it reaches only
// 0.2, and the pair exits once.
TEST_F(PhysicsWorldTest, EnterOnceWhileOverlappingThenExitOnceWhenApart) {
    int bulletTag = 0;
    int enemyTag = 0;
    const ProxyId bullet = AddSphere({0, 0, 0}, 0.5f, true, 0, &bulletTag);
    const ProxyId enemy = AddBox({0, 0, 0.8f}, glm::vec3(0.5f), false, 0, &enemyTag);

    const auto entered = StepEvents();
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_THAT(entered[0], IsEvent(ContactEventType::Enter, bullet, enemy));
    EXPECT_EQ(entered[0].pair.userA, &bulletTag);
    EXPECT_EQ(entered[0].pair.userB, &enemyTag);

    MoveTo(bullet, {0, 0, 0.1f});  // still overlapping
    EXPECT_TRUE(StepEvents().empty());
    EXPECT_EQ(world.contacts().size(), 1u);

    MoveTo(bullet, {0, 0, -0.3f});
    const auto exited = StepEvents();
    ASSERT_EQ(exited.size(), 1u);
    EXPECT_THAT(exited[0], IsEvent(ContactEventType::Exit, bullet, enemy));
    EXPECT_TRUE(StepEvents().empty());
    EXPECT_TRUE(world.contacts().empty());
}

struct FilterCase {
    const char* name;
    bool triggerA;
    bool triggerB;
    bool layersAllowed;
    bool enabledB;
    bool contact;
};

// Runs one scene under each filter setting. The two spheres of radius 1 stand 1 apart and overlap
// in every case, so the filters alone decide about the contact.
class PairFilter : public PhysicsWorldTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(PairFilter, ContactNeedsATriggerBothEnabledAndTheMatrix) {
    const FilterCase& c = GetParam();
    world.collisionMatrix().SetCollides(2, 5, c.layersAllowed);
    AddSphere({0, 0, 0}, 1.f, c.triggerA, 2);
    const ProxyId b = AddSphere({0, 0, 1}, 1.f, c.triggerB, 5);
    // Disabled after adding but before the first step, so a disabled proxy must not even give an
    // enter.
    world.SetEnabled(b, c.enabledB);
    world.Step();
    EXPECT_EQ(world.contacts().size(), c.contact ? 1u : 0u);
    EXPECT_EQ(world.events().size(), c.contact ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, PairFilter,
    testing::Values(FilterCase{"TriggerAndSolid", true, false, true, true, true},
                    FilterCase{"SolidAndTrigger", false, true, true, true, true},
                    FilterCase{"TwoTriggers", true, true, true, true, true},
                    FilterCase{"TwoSolids", false, false, true, true, false},
                    FilterCase{"MatrixForbids", true, true, false, true, false},
                    FilterCase{"OneDisabled", true, false, true, false, false}),
    [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

// Disabling keeps the proxy and its id, so after switching back on the same pair enters again.
// Nothing moves here: a change of state has to be enough to end and begin a contact.
TEST_F(PhysicsWorldTest, DisablingWhileTouchingExitsAndEnablingEntersAgain) {
    const ProxyId probe = AddSphere({0, 0, 0}, 1.f, true);
    const ProxyId wall = AddBox({0, 0, 0}, glm::vec3(1.f), false);
    world.Step();

    world.SetEnabled(wall, false);
    const auto exited = StepEvents();
    ASSERT_EQ(exited.size(), 1u);
    EXPECT_THAT(exited[0], IsEvent(ContactEventType::Exit, probe, wall));

    world.SetEnabled(wall, true);
    const auto entered = StepEvents();
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_THAT(entered[0], IsEvent(ContactEventType::Enter, probe, wall));
}

// The spheres never move. Each of the three filters, matrix, trigger flag and layer, is changed
// under a running contact and must end it at the next step. The first two are put back in between,
// so every exit starts from a live contact.
TEST_F(PhysicsWorldTest, FilterChangesWhileTouchingExit) {
    const ProxyId probe = AddSphere({0, 0, 0}, 1.f, true, 1);
    const ProxyId other = AddSphere({0, 0, 0}, 1.f, false, 2);
    world.Step();

    world.collisionMatrix().SetCollides(1, 2, false);
    EXPECT_THAT(StepEvents(), testing::ElementsAre(IsEvent(ContactEventType::Exit, probe, other)));
    world.collisionMatrix().SetCollides(1, 2, true);
    EXPECT_EQ(StepEvents().size(), 1u);

    // With the probe solid too, the pair has no trigger left.
    world.SetTrigger(probe, false);
    EXPECT_THAT(StepEvents(), testing::ElementsAre(IsEvent(ContactEventType::Exit, probe, other)));
    world.SetTrigger(probe, true);
    EXPECT_EQ(StepEvents().size(), 1u);

    world.collisionMatrix().SetCollides(1, 7, false);
    world.SetLayer(other, 7);
    EXPECT_THAT(StepEvents(), testing::ElementsAre(IsEvent(ContactEventType::Exit, probe, other)));
}

TEST_F(PhysicsWorldTest, RemovingWhileTouchingExitsWithTheRemovedProxysUserData) {
    int probeTag = 0;
    int coinTag = 0;
    const ProxyId probe = AddSphere({0, 0, 0}, 1.f, true, 0, &probeTag);
    const ProxyId coin = AddSphere({0, 0, 1}, 1.f, true, 0, &coinTag);
    world.Step();

    ASSERT_TRUE(world.Remove(coin));
    EXPECT_FALSE(world.IsValid(coin));
    EXPECT_EQ(world.Find(coin), nullptr);
    // The id went stale with the first call, so removing it again reports false and changes
    // nothing.
    EXPECT_FALSE(world.Remove(coin));
    EXPECT_EQ(world.size(), 1u);

    const auto exited = StepEvents();
    ASSERT_EQ(exited.size(), 1u);
    EXPECT_THAT(exited[0], IsEvent(ContactEventType::Exit, probe, coin));
    // The coin's proxy is gone by now and Find returns null, so the exit must carry the user
    // pointers from the time of the contact. They are how a listener can still tell who left.
    EXPECT_EQ(exited[0].pair.userA, &probeTag);
    EXPECT_EQ(exited[0].pair.userB, &coinTag);
    EXPECT_TRUE(StepEvents().empty());
}

// The new sphere takes the same slot and place with no step in between, so by index alone the
// contact would seem to go on. The ids differ in their other part, and the world must report the
// old pair's exit and the new pair's enter.
TEST_F(PhysicsWorldTest, ARecycledSlotIsANewProxy) {
    const ProxyId probe = AddSphere({0, 0, 0}, 1.f, true);
    const ProxyId first = AddSphere({0, 0, 1}, 1.f, false);
    world.Step();

    world.Remove(first);
    const ProxyId second = AddSphere({0, 0, 1}, 1.f, false);  // same place, same slot
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    EXPECT_TRUE(world.IsValid(second));
    EXPECT_FALSE(world.IsValid(first));

    world.SetPose(first, {5, 5, 5}, kIdentity);  // stale id: logged, nothing moves
    EXPECT_EQ(world.Find(second)->pose.position, glm::vec3(0, 0, 1));
    EXPECT_THAT(StepEvents(),
                testing::ElementsAre(IsEvent(ContactEventType::Exit, probe, first),
                                     IsEvent(ContactEventType::Enter, probe, second)));
}

// Four proxies added in the order a, b, c, d form two separate pairs 20 apart. Swapping c and d
// ends both and starts two others in one step. Exits come first, and within each group pairs are
// sorted by their first proxy, then their second.
TEST_F(PhysicsWorldTest, EventsListExitsThenEntersEachInPairOrder) {
    const ProxyId a = AddSphere({0, 0, 0}, 0.5f, true);
    const ProxyId b = AddSphere({0, 0, 20}, 0.5f, true);
    const ProxyId c = AddSphere({0, 0, 0.5f}, 0.5f, false);
    const ProxyId d = AddSphere({0, 0, 20.5f}, 0.5f, false);
    EXPECT_THAT(StepEvents(), testing::ElementsAre(IsEvent(ContactEventType::Enter, a, c),
                                                   IsEvent(ContactEventType::Enter, b, d)));

    // Swap partners: both pairs end and two new ones begin.
    MoveTo(c, {0, 0, 20.5f});
    MoveTo(d, {0, 0, 0.5f});
    EXPECT_THAT(StepEvents(), testing::ElementsAre(IsEvent(ContactEventType::Exit, a, c),
                                                   IsEvent(ContactEventType::Exit, b, d),
                                                   IsEvent(ContactEventType::Enter, a, d),
                                                   IsEvent(ContactEventType::Enter, b, c)));
}

// Steps whose contacts grow to one per proxy, one more each step, keep to the room made when
// the proxies were added: the two contact lists only trade places.
TEST_F(PhysicsWorldTest, ContactsUpToOnePerProxyFitTheRoomMadeWhenTheProxiesWereAdded) {
    constexpr int kCount = 12;
    std::vector<ProxyId> rings;
    for (int i = 0; i < kCount; ++i) {
        rings.push_back(AddSphere({0.f, 0.f, 10.f * static_cast<float>(i)}, 0.6f, true));
    }
    world.Step();
    const ContactPair* const first = world.contacts().data();
    world.Step();
    const ContactPair* const second = world.contacts().data();
    // Two steps without contacts already show two separate buffers. If room were made only on the
    // first contact, both pointers could be null and this would fail.
    ASSERT_NE(first, second);
    // Each step pulls one more ring into touch with the one before it. At the last, the first
    // ring leaves the chain's start for the gap between two rings in its middle: a contact per
    // ring.
    for (int i = 1; i < kCount; ++i) {
        // Rings 1 apart with radius 0.6 touch, as 1 is less than 1.2, while rings 2 apart don't.
        // Step i therefore has i contacts, one for each link of the chain. Rings not yet moved
        // wait 10 apart.
        MoveTo(rings[static_cast<std::size_t>(i)], {0.f, 0.f, static_cast<float>(i)});
        if (i == kCount - 1) {
            // Ring 0 leaves ring 1, so 10 of the 11 links remain, and at 5.5 it touches rings 5
            // and 6. That makes 12 contacts for 12 rings.
            MoveTo(rings[0], {0.f, 0.f, 5.5f});
        }
        world.Step();
        const std::size_t expected = static_cast<std::size_t>(i == kCount - 1 ? kCount : i);
        ASSERT_EQ(world.contacts().size(), expected) << "step " << i;
        // An address other than these two would mean that a list had outgrown its room and been
        // allocated again during a step.
        EXPECT_THAT(world.contacts().data(), testing::AnyOf(first, second)) << "step " << i;
    }
}

// Each bad value is replaced on its own and the proxy still joins, so the caller gets a usable id.
// A negative radius becomes 0, a position with NaN becomes the origin, a zero quaternion becomes
// no rotation, and layer 40 becomes layer 0.
TEST_F(PhysicsWorldTest, BadInputIsLoggedAndReplacedBySafeValues) {
    const ProxyId bad = world.Add({Shape::Sphere(-3.f),
                                   {glm::vec3(NAN, 0, 0), glm::quat(0, 0, 0, 0)},
                                   40,
                                   true,
                                   true,
                                   nullptr});
    const ProxyDesc* desc = world.Find(bad);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->shape.radius, 0.f);
    EXPECT_EQ(desc->pose.position, glm::vec3(0.f));
    EXPECT_EQ(desc->pose.rotation, kIdentity);
    EXPECT_EQ(desc->layer, 0);

    world.SetShape(bad, Shape::Capsule(NAN, -1.f));
    EXPECT_EQ(world.Find(bad)->shape.radius, 0.f);
    EXPECT_EQ(world.Find(bad)->shape.halfHeight, 0.f);
    world.SetShape(bad, Shape::Box({1.f, -1.f, INFINITY}));
    // Extents are repaired one by one: the good 1 stays, while the negative and the infinite one
    // become 0.
    EXPECT_EQ(world.Find(bad)->shape.halfExtents, glm::vec3(1.f, 0.f, 0.f));
    // A rotation of length 2 is scaled back to length 1, which here gives the identity.
    world.SetPose(bad, {1, 2, 3}, glm::quat(2.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(world.Find(bad)->pose.rotation, kIdentity);
    world.SetPose(bad, {1, 2, 3}, glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    // The proxy stood at (1, 2, 3), so finding it at the origin shows that a bad position is
    // replaced rather than ignored. SetPosition leaves the rotation as it was.
    world.SetPosition(bad, {INFINITY, 0, 0});
    EXPECT_EQ(world.Find(bad)->pose.position, glm::vec3(0.f));
    EXPECT_EQ(world.Find(bad)->pose.rotation, glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));

    // An id that was never handed out. The setters must leave the world as it is, and the step
    // after them must still run.
    const ProxyId never{1234, 0};
    world.SetEnabled(never, false);
    world.SetLayer(never, 1);
    world.SetShape(never, Shape::Sphere(1.f));
    world.SetPosition(never, {1, 2, 3});
    world.SetUserData(never, nullptr);
    world.Step();
    EXPECT_EQ(world.size(), 1u);
}

// The turned box reaches 5 along x = z, and (3, 0, 3) lies about 4.24 out, while (3, 0, -3) is as
// far to the side of a box only 0.1 wide each way. The proxies at (1, 0, 1) and (-1, 0, -1) lie
// inside as well and are left out by the mask and by being disabled.
TEST_F(PhysicsWorldTest, OverlapBoxFollowsTheRotatedBoxAndTheMask) {
    const ProxyId onDiagonal = AddSphere({3, 0, 3}, 0.3f, false, 1);
    const ProxyId offDiagonal = AddSphere({3, 0, -3}, 0.3f, false, 1);
    const ProxyId triggerOnDiagonal = AddBox({-2, 0, -2}, glm::vec3(0.2f), true, 1);
    const ProxyId otherLayer = AddSphere({1, 0, 1}, 0.3f, false, 4);
    const ProxyId disabled = AddSphere({-1, 0, -1}, 0.3f, false, 1);
    world.SetEnabled(disabled, false);

    // A long thin box along the diagonal x = z.
    const glm::quat diagonal = glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0));
    std::vector<ProxyId> found{offDiagonal};  // stale content is replaced
    world.OverlapBox({0, 0, 0}, {0.1f, 1.f, 5.f}, diagonal, LayerMask::Of(1), found);
    EXPECT_THAT(found, testing::ElementsAre(onDiagonal, triggerOnDiagonal));

    world.OverlapBox({0, 0, 0}, {0.1f, 1.f, 5.f}, diagonal, LayerMask::All(), found);
    // Results come in slot order, not by distance. The disabled proxy stays out even when the mask
    // holds all layers.
    EXPECT_THAT(found, testing::ElementsAre(onDiagonal, triggerOnDiagonal, otherLayer));

    // Unrotated, the same box misses everything on the diagonal.
    world.OverlapBox({0, 0, 0}, {0.1f, 1.f, 5.f}, kIdentity, LayerMask::All(), found);
    EXPECT_TRUE(found.empty());

    // Poses set since the last Step count at once.
    MoveTo(offDiagonal, {0, 0, 4});
    world.OverlapBox({0, 0, 0}, {0.1f, 1.f, 5.f}, kIdentity, LayerMask::All(), found);
    EXPECT_THAT(found, testing::ElementsAre(offDiagonal));
}

// A turned box and capsule carried along without turning (as below a scrolling parent) must be
// found by exactly the queries that find the same shapes placed there from the start, also when
// they are turned again afterwards.
TEST_F(PhysicsWorldTest, AMoveWithoutTurningFindsWhatAFreshPlacementFinds) {
    // A tilted axis, so the turned shapes line up with none of the world axes and their bounds
    // depend on the rotation.
    const glm::quat turned = glm::angleAxis(glm::radians(30.f), glm::normalize(glm::vec3(1, 2, 0)));
    const Shape shapes[] = {Shape::Box({0.4f, 0.7f, 1.3f}), Shape::Capsule(0.3f, 0.8f)};
    const struct {
        glm::vec3 to;
        // The first two moves keep the rotation, the third turns on the spot, and the fourth moves
        // again with the new rotation. Anything kept from the old rotation would be wrong from the
        // third on.
        glm::quat rotation;
    } moves[] = {{{0.f, 0.f, 7.5f}, turned},
                 {{0.25f, -0.5f, -3.f}, turned},
                 {{0.25f, -0.5f, -3.f}, kIdentity},
                 {{1.f, 0.f, 2.f}, kIdentity}};
    for (const Shape& shape : shapes) {
        PhysicsWorld carried;
        const ProxyId id = carried.Add({shape, {{0.f, 0.f, 0.f}, turned}, 0, true, true, nullptr});
        for (const auto& move : moves) {
            carried.SetPose(id, move.to, move.rotation);
            // Holds only the final state, without the history of moves that the carried world has
            // behind it.
            PhysicsWorld fresh;
            fresh.Add({shape, {move.to, move.rotation}, 0, true, true, nullptr});
            // Probes with small boxes 0.25 apart, up to 2 away on either side. The larger shape
            // reaches about 1.53 from its centre, so the grid covers its outline and some empty
            // space around it.
            for (float x = -2.f; x <= 2.f; x += 0.25f) {
                for (float z = -2.f; z <= 2.f; z += 0.25f) {
                    const glm::vec3 at = move.to + glm::vec3(x, 0.3f, z);
                    std::vector<ProxyId> inCarried;
                    std::vector<ProxyId> inFresh;
                    carried.OverlapBox(at, glm::vec3(0.05f), kIdentity, LayerMask::All(),
                                       inCarried);
                    fresh.OverlapBox(at, glm::vec3(0.05f), kIdentity, LayerMask::All(), inFresh);
                    // Each world holds a single proxy, so equal counts mean that both found it or
                    // both missed it.
                    ASSERT_EQ(inCarried.size(), inFresh.size()) << x << ", " << z;
                }
            }
        }
    }
}

// Reshaping and moving in one call must leave the proxy exactly as the two calls one after the
// other do: turned or not, with a pose that needs repair, for every shape.
TEST_F(PhysicsWorldTest, ReshapingAndMovingAtOnceEqualsOneAfterTheOther) {
    const glm::quat turned = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 1, 0)));
    const float nan = std::nanf("");
    // Each row starts from the same turned cube in two new worlds. The rows cover a kept and a
    // changed rotation, each shape type, and the two kinds of pose that the world has to repair.
    const struct {
        const char* name;
        Shape shape;
        glm::vec3 to;
        glm::quat rotation;
    } changes[] = {
        {"grown, not turned", Shape::Box({0.9f, 0.4f, 1.6f}), {0.5f, 0.f, 1.f}, turned},
        {"grown and turned", Shape::Box({0.3f, 0.8f, 0.5f}), {-0.5f, 0.2f, 0.f}, kIdentity},
        {"capsule turned", Shape::Capsule(0.3f, 1.1f), {0.f, 0.f, -1.f}, turned},
        {"sphere moved", Shape::Sphere(0.8f), {1.f, 0.f, 0.f}, turned},
        {"rotation of the wrong length",
         Shape::Box(glm::vec3(0.6f)),
         {0.f, 0.f, 0.f},
         glm::quat(2.f, 0.f, 1.f, 0.f)},
        {"position not finite", Shape::Box(glm::vec3(0.6f)), {nan, 0.f, 0.f}, turned},
    };
    for (const auto& change : changes) {
        PhysicsWorld apart;
        PhysicsWorld atOnce;
        // The fields after the trigger flag keep their defaults.
        const ProxyDesc start{Shape::Box({0.4f, 0.4f, 0.4f}), {{0.f, 0.f, 0.f}, turned}, 0, true};
        const ProxyId a = apart.Add(start);
        const ProxyId b = atOnce.Add(start);
        apart.SetShape(a, change.shape);
        apart.SetPose(a, change.to, change.rotation);
        atOnce.SetShapeAndPose(b, change.shape, change.to, change.rotation);
        EXPECT_EQ(apart.Find(a)->shape, atOnce.Find(b)->shape) << change.name;
        // Compares the poses bit by bit. That is stricter than ==, which takes 0 and -0 as equal.
        EXPECT_EQ(0, std::memcmp(&apart.Find(a)->pose, &atOnce.Find(b)->pose, sizeof(Pose)))
            << change.name;
        // The stored shape and pose may agree while the data used for searching doesn't, so both
        // worlds are also probed on a grid around the origin.
        for (float x = -2.5f; x <= 2.5f; x += 0.25f) {
            for (float z = -2.5f; z <= 2.5f; z += 0.25f) {
                std::vector<ProxyId> inApart;
                std::vector<ProxyId> inAtOnce;
                apart.OverlapBox({x, 0.1f, z}, glm::vec3(0.05f), kIdentity, LayerMask::All(),
                                 inApart);
                atOnce.OverlapBox({x, 0.1f, z}, glm::vec3(0.05f), kIdentity, LayerMask::All(),
                                  inAtOnce);
                ASSERT_EQ(inApart.size(), inAtOnce.size()) << change.name << " " << x << ", " << z;
            }
        }
    }
}

// A crowded road of moving shapes, with proxies toggled, removed and added on the way: after
// every step the contacts must equal a brute-force check of every pair, and the events must be
// exactly the difference from the previous step.
TEST(PhysicsWorldScene, ContactsAndEventsMatchBruteForceOverManySteps) {
    // The test's own record of a proxy. Each change made to the world is made to desc as well,
    // since the expected results are worked out from desc alone.
    struct Body {
        ProxyId id;
        ProxyDesc desc;
        glm::vec3 velocity;
    };
    // A fixed seed, so a failing step number can be reached again.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    const auto randomDesc = [&]() {
        ProxyDesc desc;
        const float kind = unit(random);
        // About 5 in 100 are long boxes with a half length of 2 to 8, which overlap many others at
        // once. The rest are small spheres, boxes and capsules in roughly equal parts.
        desc.shape = kind < 0.05f   ? Shape::Box({0.3f, 0.3f, 2.f + unit(random) * 6.f})
                     : kind < 0.33f ? Shape::Sphere(0.1f + unit(random) * 0.5f)
                     : kind < 0.66f
                         ? Shape::Box({0.1f + unit(random) * 0.6f, 0.1f + unit(random) * 0.6f,
                                       0.1f + unit(random) * 0.6f})
                         : Shape::Capsule(0.1f + unit(random) * 0.4f, unit(random));
        desc.pose.position = {unit(random) * 6.f - 3.f, unit(random) - 0.5f, unit(random) * 30.f};
        desc.pose.rotation = glm::normalize(glm::quat(unit(random) - 0.5f, unit(random) - 0.5f,
                                                      unit(random) - 0.5f, unit(random) - 0.5f));
        desc.layer = static_cast<int>(unit(random) * 4.f);
        desc.isTrigger = unit(random) < 0.5f;
        return desc;
    };

    PhysicsWorld world;
    // Forbids one pair of different layers and one layer with itself, so both kinds of matrix
    // entry are in play.
    world.collisionMatrix().SetCollides(0, 1, false);
    world.collisionMatrix().SetCollides(2, 2, false);
    std::vector<Body> bodies;
    for (int i = 0; i < 150; ++i) {
        Body body{{}, randomDesc(), {0.f, 0.f, unit(random) * 20.f - 5.f}};
        body.id = world.Add(body.desc);
        bodies.push_back(body);
    }

    // Every box query must find what testing each body finds, in slot order.
    std::size_t totalFound = 0;
    // Draws four random boxes, each with a mask of two neighbouring layers; the fourth pairs layer
    // 3 with layer 0. It is called after moves, after a step and after replacements, because
    // queries must be right at each of these points.
    const auto expectQueriesMatch = [&](int step, const char* when) {
        for (int query = 0; query < 4; ++query) {
            const glm::vec3 centre{unit(random) * 6.f - 3.f, 0.f, unit(random) * 34.f - 2.f};
            const glm::vec3 half{unit(random) * 2.f, 0.5f, unit(random) * 4.f};
            const glm::quat turn = glm::angleAxis(unit(random), glm::vec3(0.f, 1.f, 0.f));
            const LayerMask mask = LayerMask::Of(query % 4) | LayerMask::Of((query + 1) % 4);
            const WorldShape box = PlaceShape(Shape::Box(half), {centre, turn});
            std::vector<ProxyId> expected;
            for (const Body& body : bodies) {
                if (body.desc.enabled && mask.Contains(body.desc.layer) &&
                    ShapesOverlap(box, PlaceShape(body.desc.shape, body.desc.pose))) {
                    expected.push_back(body.id);
                }
            }
            // The query answers in slot order, so the expected ids are sorted rather than left in
            // the order of the bodies.
            std::sort(expected.begin(), expected.end());
            std::vector<ProxyId> found;
            world.OverlapBox(centre, half, turn, mask, found);
            ASSERT_EQ(found, expected) << "step " << step << ", " << when;
            totalFound += found.size();
        }
    };

    // Empty before the first step, so all contacts of that step count as enters.
    std::vector<ContactPair> expectedBefore;
    std::size_t totalEvents = 0;
    for (int step = 0; step < 200; ++step) {
        for (Body& body : bodies) {
            // A reference into the record, so the new position reaches both desc and the world.
            glm::vec3& p = body.desc.pose.position;
            p += body.velocity * 0.02f;
            // Wraps the road at 30 units: 30.2 becomes 0.2 and -0.1 becomes 29.9. The crowd stays
            // dense, and some proxies jump its whole length in one step.
            p.z = p.z > 30.f ? p.z - 30.f : p.z < 0.f ? p.z + 30.f : p.z;
            world.SetPose(body.id, p, body.desc.pose.rotation);
            // With 150 bodies this toggles about 1.5 of them a step, and the branch below replaces
            // about 0.75.
            if (unit(random) < 0.01f) {
                body.desc.enabled = !body.desc.enabled;
                world.SetEnabled(body.id, body.desc.enabled);
            }
            if (unit(random) < 0.005f) {
                world.Remove(body.id);
                body.desc = randomDesc();
                // The new proxy gets a new id, so contacts of the old one must exit even if the
                // new shape touches the same neighbours. The body keeps its velocity.
                body.id = world.Add(body.desc);
            }
        }
        expectQueriesMatch(step, "moved since the last step");
        world.Step();
        expectQueriesMatch(step, "just stepped");

        std::vector<ContactPair> expected;
        for (const Body& x : bodies) {
            for (const Body& y : bodies) {
                // Taking only the lower index first counts each pair once, skips a body against
                // itself and matches the order of ids within the world's pairs. The rest are the
                // contact rules: both enabled, at least one trigger, layers allowed.
                if (x.id.index >= y.id.index || !x.desc.enabled || !y.desc.enabled ||
                    !(x.desc.isTrigger || y.desc.isTrigger) ||
                    !world.collisionMatrix().Collides(x.desc.layer, y.desc.layer)) {
                    continue;
                }
                if (ShapesOverlap(PlaceShape(x.desc.shape, x.desc.pose),
                                  PlaceShape(y.desc.shape, y.desc.pose))) {
                    expected.push_back({x.id, y.id});
                }
            }
        }
        // Sorted for the entry by entry comparison below and for the binary searches, which need
        // sorted input.
        std::sort(expected.begin(), expected.end());
        const auto contacts = world.contacts();
        ASSERT_EQ(contacts.size(), expected.size()) << "step " << step;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The expected pairs are built from ids alone, so only the proxies are compared.
            ASSERT_TRUE(contacts[i].SameProxies(expected[i])) << "step " << step;
        }

        std::vector<ContactEvent> expectedEvents;
        // Pairs of the last step that are missing now have ended, and pairs that are new now have
        // begun. Going through the sorted lists in this order also gives the order the world must
        // keep: exits first, each group in pair order.
        for (const ContactPair& pair : expectedBefore) {
            if (!std::binary_search(expected.begin(), expected.end(), pair)) {
                expectedEvents.push_back({ContactEventType::Exit, pair});
            }
        }
        for (const ContactPair& pair : expected) {
            if (!std::binary_search(expectedBefore.begin(), expectedBefore.end(), pair)) {
                expectedEvents.push_back({ContactEventType::Enter, pair});
            }
        }
        const auto events = world.events();
        ASSERT_EQ(events.size(), expectedEvents.size()) << "step " << step;
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].type, expectedEvents[i].type) << "step " << step;
            EXPECT_TRUE(events[i].pair.SameProxies(expectedEvents[i].pair)) << "step " << step;
        }
        totalEvents += events.size();
        // Moved only after the events are worked out, as they need both lists.
        expectedBefore = std::move(expected);

        // Proxies switched, removed and added between steps, without moving the others.
        const auto anyBody = [&]() -> Body& {
            return bodies[static_cast<std::size_t>(unit(random) * 149.f)];
        };
        Body& switched = anyBody();
        switched.desc.enabled = !switched.desc.enabled;
        world.SetEnabled(switched.id, switched.desc.enabled);
        // Every fourth step, 50 times in all, one body is replaced after the contacts were
        // checked. The next step has to report its lost contacts as exits.
        if (step % 4 == 0) {
            Body& replaced = anyBody();
            world.Remove(replaced.id);
            replaced.desc = randomDesc();
            replaced.id = world.Add(replaced.desc);
        }
        // No step has run since the switch, so queries must already leave out a proxy just
        // disabled or removed and find one just added.
        expectQueriesMatch(step, "proxies switched or replaced after the step");
    }
    // Guards against a scene that agrees with the brute-force check only because nothing touches.
    EXPECT_GT(totalEvents, 200u);  // the scene really exercises contacts
    EXPECT_GT(totalFound, 500u);   // and the queries find things
}

}  // namespace physics_world_test
}  // namespace engine
