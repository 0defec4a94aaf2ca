/*
 * Checks local and world poses, reparenting and the cached world matrices of Transform. The first
 * fixture uses a parent and a child with values worked out by hand. The second builds a deeper
 * tree and compares the cached poses bit for bit with FreshWorld and FreshRotation, which compose
 * them anew from the local values. The tables of changes there run in sequence on one tree, so a
 * case starts from what the case before it left, and reordering them changes what they test.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace engine {
namespace transform_test {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The order of the members matters: the runtime has to exist before it creates objects, and the
// parent before it is passed to the child.
class TransformTest : public testing::Test {
protected:
    Runtime runtime;
    Transform& parent = runtime.CreateGameObject("parent").transform();
    Transform& child = runtime.CreateGameObject("child", &parent).transform();
};

TEST_F(TransformTest, ChildWorldPoseFollowsParent) {
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    // By hand: the scale makes (0, 0, 1) into (0, 0, 2), the yaw turns that into (2, 0, 0), and
    // the parent's position adds 10 to give (12, 0, 0).
    child.SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z into +X in a left-handed, Y-up world.
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(child.InverseTransformPoint(child.position()), {0, 0, 0});
    ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
}

TEST_F(TransformTest, WorldSettersInvertTheParent) {
    parent.SetLocalPosition({5, 1, 0});
    parent.SetLocalEulerAngles({0, 45, 0});
    child.SetPosition({1, 2, 3});
    ExpectNear(child.position(), {1, 2, 3});
    // Under a parent turned by 45 degrees the child needs a local yaw of 10 - 45 = -35 degrees to
    // read 10 in the world.
    child.SetEulerAngles({0, 10, 0});
    ExpectNear(child.eulerAngles(), {0, 10, 0});
}

TEST_F(TransformTest, ReparentKeepsOrResetsWorldPose) {
    parent.SetLocalPosition({3, 0, 0});
    Transform& other = runtime.CreateGameObject("other").transform();
    other.SetLocalPosition({0, 0, 7});
    child.SetLocalPosition({1, 0, 0});
    // With true the world pose is kept and the local one recomputed: the child stands at 3 + 1 = 4
    // on x, and taking off the other parent's (0, 0, 7) leaves (4, 0, -7).
    child.SetParent(&other, true);
    ExpectNear(child.position(), {4, 0, 0});
    ExpectNear(child.localPosition(), {4, 0, -7});
    // With false the local pose is kept, so the child jumps in the world to (3, 0, 0) + (4, 0, -7)
    // = (7, 0, -7). The call without a second argument below keeps the world pose.
    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), {4, 0, -7});
    ExpectNear(child.position(), {7, 0, -7});
    child.SetParent(nullptr);
    ExpectNear(child.position(), {7, 0, -7});
    // A transform without a parent becomes the last root of its scene.
    EXPECT_EQ(child.gameObject().scene()->roots().back(), &child.gameObject());
}

TEST_F(TransformTest, VersionMovesDownTheTreeAfterEachRead) {
    (void)child.position();  // a consumer reads the pose and remembers the version
    const unsigned before = child.version();
    parent.SetLocalPosition({1, 0, 0});
    EXPECT_NE(child.version(), before);
    // Moves above an unread child are all seen at its next read.
    parent.SetLocalPosition({2, 0, 0});
    parent.SetLocalPosition({3, 0, 0});
    EXPECT_NE(child.version(), before);
    ExpectNear(child.position(), glm::vec3(3, 0, 0) + child.localPosition());
    // The read just above brought the child up to date again, so one more move of the parent has
    // to give it another version.
    const unsigned read = child.version();
    parent.SetLocalPosition({4, 0, 0});
    EXPECT_NE(child.version(), read);
}

TEST_F(TransformTest, SiblingOrderAndLookAt) {
    Transform& second = runtime.CreateGameObject("second", &parent).transform();
    EXPECT_EQ(second.GetSiblingIndex(), 1);
    second.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &second);
    child.LookAt({0, 0, -10});
    ExpectNear(child.forward(), {0, 0, -1});
}

// The world matrix and rotation composed afresh from the local poses, root first, the way a
// transform without any cache would.
glm::mat4 FreshWorld(const Transform& t) {
    // Scaling the rotation's columns and writing the translation into the last one gives
    // translation times rotation times scale. The results are compared by bits, so the way of
    // computing matters: another order of the same products may round differently.
    glm::mat4 local = glm::mat4_cast(t.localRotation());
    local[0] *= t.localScale().x;
    local[1] *= t.localScale().y;
    local[2] *= t.localScale().z;
    local[3] = glm::vec4(t.localPosition(), 1.f);
    return t.parent() ? FreshWorld(*t.parent()) * local : local;
}

// The rotation is multiplied up on its own, because it cannot simply be read from a world matrix
// that also holds scale and mirroring.
glm::quat FreshRotation(const Transform& t) {
    return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// Comparing bytes is stricter than ==, which holds 0 and -0 equal and NaN unequal to itself. It
// suits types made only of floats, such as these matrices and quaternions; padding bytes in T
// could differ for equal values.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A road with a piece on it, a part of the piece and a leaf of the part; another root to move
// things to. The piece is mirrored, so that its columns hold zeros whose sign follows the
// road's translation.
class CachedPoseTest : public testing::Test {
protected:
    // The body runs after the members below are initialised, so the references are already bound
    // here.
    CachedPoseTest() {
        road.SetLocalPosition({0.5f, 0.f, 7.f});
        piece.SetLocalPosition({1.5f, 0.25f, 3.f});
        piece.SetLocalScale({-1.f, 1.f, 1.f});
        part.SetLocalPosition({0.3f, 1.f, -0.7f});
        part.SetLocalRotation(glm::angleAxis(0.6f, glm::normalize(glm::vec3(1, 2, 0))));
        leaf.SetLocalPosition({0.f, 0.1f, 0.9f});
        leaf.SetLocalScale({0.5f, 2.f, 1.f});
        other.SetLocalPosition({-4.f, 0.f, 2.f});
        other.SetLocalRotation(glm::angleAxis(0.8f, glm::vec3(0, 1, 0)));
    }

    Runtime runtime;
    Transform& road = runtime.CreateGameObject("road").transform();
    Transform& piece = runtime.CreateGameObject("piece", &road).transform();
    Transform& part = runtime.CreateGameObject("part", &piece).transform();
    Transform& leaf = runtime.CreateGameObject("leaf", &part).transform();
    Transform& other = runtime.CreateGameObject("other").transform();
    std::array<Transform*, 5> all{&road, &piece, &part, &leaf, &other};
};

// After each change the cached matrices and rotations equal fresh ones bit for bit, whether the
// deepest transform is read first (refreshing the chain above it) or the root is. The turn
// version stays exactly while rotation and scale columns and rotation stay.
TEST_F(CachedPoseTest, EveryChangeGivesTheFreshWorldPoseToTheBit) {
    const struct {
        const char* name;
        bool moveOnly;  // only translations change: no turn version may move
        std::function<void()> change;
    } changes[] = {
        {"road moved", true,
         [&] {
             road.SetLocalPosition({0.5f, 0.f, 6.3f});
         }},
        {"road moved again, unread in between", true,
         [&] {
             road.SetLocalPosition({0.5f, 0.f, 5.1f});
             // Nothing is read between the two moves, so the next read has to give the last
             // position, although the caches were already out of date at the second move.
             road.SetLocalPosition({0.5f, 0.f, 4.9f});
         }},
        // The mirrored piece's zeros change sign with the road's: a move, yet its columns do.
        {"road crossed zero", false,
         [&] {
             // The piece's x column is multiplied by -1, which makes its lower zeros -0. The last
             // of them multiplies the road's translation: with z at 4.9 the product is -0, with z
             // at -2 it is +0, and so the sign of a zero in the world column flips.
             road.SetLocalPosition({-0.5f, 0.f, -2.f});
         }},
        {"piece moved", true,
         [&] {
             piece.SetLocalPosition({-1.f, 0.f, 2.f});
         }},
        {"road turned", false,
         [&] { road.SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0))); }},
        {"road moved while turned", true,
         [&] {
             // From (-0.5, 0, -2) to (-0.7, 0, -3) no coordinate changes its sign, so no zero in
             // the columns below flips and this counts as a move only.
             road.SetLocalPosition({-0.7f, 0.f, -3.f});
         }},
        {"road turned back", false, [&] { road.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f)); }},
        {"road scaled", false,
         [&] {
             road.SetLocalScale({1.f, 1.5f, -2.f});
         }},
        {"part turned", false,
         [&] { part.SetLocalRotation(glm::angleAxis(-1.1f, glm::vec3(0, 0, 1))); }},
        {"leaf scaled", false,
         [&] {
             leaf.SetLocalScale({3.f, 1.f, 1.f});
         }},
        {"part moved to another root keeping its pose", false,
         [&] { part.SetParent(&other, true); }},
        {"other moved", true,
         [&] {
             other.SetLocalPosition({-4.f, 2.f, 9.f});
         }},
        {"part moved back as it stands", false, [&] { part.SetParent(&piece, false); }},
        {"piece made a root", false, [&] { piece.SetParent(nullptr, true); }},
        {"road moved without the piece", true,
         [&] {
             // The piece is a root at this point, so the road's move must leave it and all below
             // it as they were.
             road.SetLocalPosition({3.f, 0.f, 1.f});
         }},
        {"piece under the road again", false, [&] { piece.SetParent(&road, false); }},
    };
    // The second pass does not start from the fixture's values but from the end of the first, with
    // the road at (3, 0, 1) and scaled by (1, 1.5, -2).
    for (const bool leafFirst : {true, false}) {
        for (const auto& [name, moveOnly, change] : changes) {
            std::array<unsigned, 5> turns{};
            std::array<glm::mat4, 5> before{};
            std::array<glm::quat, 5> rotationBefore{};
            // Reading every pose first makes all caches current, so the change starts from a fully
            // read tree. The turn version is taken after the pose, so that it belongs to the very
            // matrix and rotation saved beside it.
            for (std::size_t i = 0; i < all.size(); ++i) {
                before[i] = all[i]->localToWorldMatrix();
                rotationBefore[i] = all[i]->rotation();
                turns[i] = all[i]->turnVersion();
            }
            change();
            // This read has to refresh the part, the piece and the road on its way. Without it the
            // loop below reads the road first and goes down.
            if (leafFirst) {
                (void)leaf.localToWorldMatrix();
            }
            for (std::size_t i = 0; i < all.size(); ++i) {
                const Transform& t = *all[i];
                const std::string what = std::string(name) + ": " + t.gameObject().name() +
                                         (leafFirst ? " (leaf first)" : "");
                EXPECT_TRUE(SameBits(t.localToWorldMatrix(), FreshWorld(t))) << what;
                EXPECT_TRUE(SameBits(t.rotation(), FreshRotation(t))) << what;
                // An unchanged version promises unchanged bits in the upper 3x3 part and the
                // rotation; the translation is left out by mat3. A new version with equal bits
                // passes here, and only the moveOnly cases forbid it.
                if (t.turnVersion() == turns[i]) {
                    EXPECT_TRUE(SameBits(glm::mat3(t.localToWorldMatrix()), glm::mat3(before[i])))
                        << what;
                    EXPECT_TRUE(SameBits(t.rotation(), rotationBefore[i])) << what;
                }
                if (moveOnly) {
                    EXPECT_EQ(t.turnVersion(), turns[i]) << what;
                }
            }
        }
    }
}

// A move of the road reaches every transform below it that was read since it last changed,
// whatever was read, moved, reparented or destroyed below the road before: each of those gets a
// new version and, like every other, the fresh world pose.
TEST_F(CachedPoseTest, ARoadMoveReachesEveryTransformReadBelowItWhateverHappenedThereBefore) {
    Transform& sign = runtime.CreateGameObject("sign", &road).transform();
    Transform& lamp = runtime.CreateGameObject("lamp", &road).transform();
    Transform& bulb = runtime.CreateGameObject("bulb", &lamp).transform();
    Transform& spare = runtime.CreateGameObject("spare", &piece).transform();
    // Holds the transforms that may still be read; one that is destroyed has to leave the list
    // first, or the loops would follow a dangling pointer.
    std::vector<Transform*> live{&road, &piece, &part, &leaf, &other, &sign, &lamp, &bulb, &spare};
    const auto readAll = [&] {
        for (const Transform* t : live) {
            (void)t->localToWorldMatrix();
        }
    };
    // The transform must be in the list: find would otherwise give end(), which erase must not be
    // given.
    const auto forget = [&](const Transform& gone) {
        live.erase(std::find(live.begin(), live.end(), &gone));
    };
    const struct {
        const char* name;
        std::function<void()> before;
        // Reading a transform also brings those above it up to date, so reading the leaf lists the
        // road, the piece and the part as well.
        std::vector<Transform*> read;  // the transforms read since they last changed
    } cases[] = {
        {"only the leaf read",
         [&] { (void)leaf.localToWorldMatrix(); },
         {&road, &piece, &part, &leaf}},
        {"only the road's last child's child read",
         [&] { (void)bulb.localToWorldMatrix(); },
         {&road, &lamp, &bulb}},
        {"everything read, then the leaf moved itself",
         [&] {
             readAll();
             // The leaf is missing from the list below, because it has changed and was not read
             // since, so the road's move need not give it another version.
             leaf.SetLocalPosition({0.2f, 0.1f, 0.9f});
         },
         {&road, &piece, &part, &sign, &lamp, &bulb, &spare}},
        {"everything read, then the part turned itself and was read again",
         [&] {
             readAll();
             // The turn puts the leaf out of date too. Only the part is read again, so the part is
             // listed and the leaf is not.
             part.SetLocalRotation(glm::angleAxis(0.2f, glm::vec3(0, 1, 0)));
             (void)part.localToWorldMatrix();
         },
         {&road, &piece, &part, &sign, &lamp, &bulb, &spare}},
        // The sign stays counted once among the road's clean children, however often it moves.
        {"everything read, then the sign moved twice",
         [&] {
             readAll();
             sign.SetLocalPosition({2.f, 0.f, 1.f});
             sign.SetLocalPosition({2.f, 0.f, 1.5f});
         },
         {&road, &piece, &part, &leaf, &lamp, &bulb, &spare}},
        {"the part read under another root, then brought back as it stands",
         [&] {
             readAll();
             part.SetParent(&other, true);
             (void)leaf.localToWorldMatrix();
             part.SetParent(&piece, false);
             (void)leaf.localToWorldMatrix();
         },
         {&road, &piece, &part, &leaf, &sign, &lamp, &bulb, &spare}},
        {"the lamp read, then taken off the road",
         [&] {
             readAll();
             // The lamp and the bulb now hang below the other root, so the road's move no longer
             // concerns them. They stay there in the next case, whose list leaves them out as
             // well.
             lamp.SetParent(&other, true);
             (void)bulb.localToWorldMatrix();
         },
         {&road, &piece, &part, &leaf, &sign, &spare}},
        {"everything read, then a child of the piece destroyed",
         [&] {
             readAll();
             forget(spare);
             runtime.DestroyImmediate(&spare.gameObject());
         },
         {&road, &piece, &part, &leaf, &sign}},
    };
    // The road's z drops by 0.75 in each case, from 6.25 in the first to 1 in the eighth, so each
    // case really moves it and z stays positive.
    float z = 7.f;
    for (const auto& [name, before, read] : cases) {
        before();
        std::vector<unsigned> versions;
        for (const Transform* t : read) {
            versions.push_back(t->version());
        }
        road.SetLocalPosition({0.5f, 0.f, z -= 0.75f});
        // The versions are compared before the poses are read again, as the move itself has to
        // change them, not a later read.
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_NE(read[i]->version(), versions[i])
                << name << ": " << read[i]->gameObject().name();
        }
        // This covers the transforms left out of the case's list too: their version may stay, but
        // their pose must still be right.
        for (const Transform* t : live) {
            EXPECT_TRUE(SameBits(t->localToWorldMatrix(), FreshWorld(*t)))
                << name << ": " << t->gameObject().name();
        }
    }
}

}  // namespace transform_test
}  // namespace engine
