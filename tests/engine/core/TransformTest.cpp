#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace engine {
namespace transform_test {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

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
    child.SetEulerAngles({0, 10, 0});
    ExpectNear(child.eulerAngles(), {0, 10, 0});
}

TEST_F(TransformTest, ReparentKeepsOrResetsWorldPose) {
    parent.SetLocalPosition({3, 0, 0});
    Transform& other = runtime.CreateGameObject("other").transform();
    other.SetLocalPosition({0, 0, 7});
    child.SetLocalPosition({1, 0, 0});
    child.SetParent(&other, true);
    ExpectNear(child.position(), {4, 0, 0});
    ExpectNear(child.localPosition(), {4, 0, -7});
    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), {4, 0, -7});
    ExpectNear(child.position(), {7, 0, -7});
    child.SetParent(nullptr);
    ExpectNear(child.position(), {7, 0, -7});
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

}  // namespace transform_test
}  // namespace engine
