/*
 * Instantiates fixture templates in a Runtime and compares the live objects with what the
 * templates describe. The tests go from a single template (tree, fields, references, Awake)
 * through independence of copies and placement under a parent to a template that nests others with
 * overrides. TestGun records what its Awake saw, so tests can tell whether fields and references
 * were set before it ran. Expected values such as speed 7.5 come from the fixture files and must
 * change with them.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "PrefabTestSupport.h"
#include "engine/io/Prefab.h"

namespace engine::test {
namespace prefab_instantiate_test {

// Compares each axis by itself with a tolerance of 1e-4, so rounding in the transform maths does
// not fail a test.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class PrefabInstantiateTest : public PrefabTest {
protected:
    // ASSERT macros need a function that returns void, so a failed load is reported through EXPECT
    // with the loader's message.
    const Prefab& Gun() {
        const Prefab* gun = Resources::Load<Prefab>("Test/Gun");
        EXPECT_NE(gun, nullptr) << Resources::lastError();
        return *gun;
    }
};

TEST_F(PrefabInstantiateTest, BuildsTheTreeWithNamesTagsLayersActiveFlagsAndPose) {
    GameObject& gun = Instantiate(Gun());
    EXPECT_EQ(gun.name(), "Gun");
    EXPECT_EQ(gun.tag(), "Weapon");
    EXPECT_EQ(gun.layer(), 9);
    EXPECT_TRUE(Near(gun.transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(gun.transform().localEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(gun.transform().localScale(), {2, 2, 2}));

    GameObject* model = gun.Find("Model");
    GameObject* muzzle = gun.Find("Model/Muzzle");
    GameObject* flash = gun.Find("Model/Flash");
    ASSERT_TRUE(model && muzzle && flash);
    EXPECT_EQ(model->tag(), "Untagged");
    EXPECT_EQ(model->layer(), 5);
    EXPECT_EQ(muzzle->tag(), "Muzzle");
    EXPECT_TRUE(Near(muzzle->transform().localPosition(), {0, 0, 2}));
    EXPECT_TRUE(gun.activeInHierarchy());
    EXPECT_TRUE(muzzle->activeInHierarchy());
    // Flash is inactive and its component disabled, yet both can still be found.
    EXPECT_FALSE(flash->activeSelf());
    ASSERT_NE(flash->GetComponent<TestTarget>(), nullptr);
    EXPECT_FALSE(flash->GetComponent<TestTarget>()->enabled());
    EXPECT_EQ(model->GetComponent<TestTarget>()->hp, 4);
}

TEST_F(PrefabInstantiateTest, SetsEveryFieldKindAndResolvesReferencesInsideTheCopy) {
    GameObject& object = Instantiate(Gun());
    const TestGun* gun = object.GetComponent<TestGun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_FLOAT_EQ(gun->speed, 7.5f);
    EXPECT_EQ(gun->ammo, 30);
    EXPECT_TRUE(gun->automatic);
    EXPECT_EQ(gun->label, "rifle");
    EXPECT_EQ(gun->kind, TestKind::Ranged);
    EXPECT_TRUE(Near(gun->offset, {0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(gun->tint.r, 1.f);
    // 128/255 is about 0.50196, so a plain 0.5 would not pass.
    EXPECT_FLOAT_EQ(gun->tint.g, 128.f / 255.f);
    EXPECT_FLOAT_EQ(gun->tint.b, 0.f);
    EXPECT_FLOAT_EQ(gun->tint.a, 128.f / 255.f);
    EXPECT_EQ(gun->pattern, (std::vector<int>{1, 2, 3}));

    GameObject* model = object.Find("Model");
    GameObject* muzzle = object.Find("Model/Muzzle");
    EXPECT_EQ(gun->muzzle, muzzle);
    EXPECT_EQ(gun->self, gun);
    EXPECT_EQ(gun->target, model->GetComponent<TestTarget>());
    ASSERT_EQ(gun->points.size(), 3u);
    EXPECT_EQ(gun->points[0], model);
    EXPECT_EQ(gun->points[1], muzzle);
    // A null entry keeps its slot, so the list still has 3 elements.
    EXPECT_EQ(gun->points[2], nullptr);
    // Loading the same path again gives the same object, so the field shares the loaded template.
    EXPECT_EQ(gun->bulletTemplate, Resources::Load<Prefab>("Test/Bullet"));
    ASSERT_NE(gun->notes, nullptr);
    EXPECT_EQ(gun->notes->text(), "plain text notes\n");
}

TEST_F(PrefabInstantiateTest, AwakeSeesFieldsAndReferencesOfTheWholeTree) {
    const TestGun* gun = Instantiate(Gun()).GetComponent<TestGun>();
    // These values were stored by TestGun::Awake itself; checking the fields now would not show
    // when they were set.
    EXPECT_TRUE(gun->awakeSawMuzzle);
    EXPECT_TRUE(gun->awakeSawTarget);
    EXPECT_FLOAT_EQ(gun->awakeSpeed, 7.5f);
    // The target lives on a child, which wakes after the root: its fields are already set.
    EXPECT_EQ(gun->awakeTargetHp, 4);
}

TEST_F(PrefabInstantiateTest, CopiesAreIndependent) {
    GameObject& first = Instantiate(Gun());
    GameObject& second = Instantiate(Gun());
    TestGun* a = first.GetComponent<TestGun>();
    TestGun* b = second.GetComponent<TestGun>();
    EXPECT_EQ(a->muzzle, first.Find("Model/Muzzle"));
    EXPECT_EQ(b->muzzle, second.Find("Model/Muzzle"));
    // Changes the first copy, then checks the second and, once the first is destroyed, a new one:
    // neither the other copy nor the template may have changed.
    a->pattern.push_back(4);
    a->speed = 1.f;
    EXPECT_EQ(b->pattern.size(), 3u);
    EXPECT_FLOAT_EQ(b->speed, 7.5f);
    runtime.DestroyImmediate(&first);
    EXPECT_FLOAT_EQ(Instantiate(Gun()).GetComponent<TestGun>()->speed, 7.5f);
}

TEST_F(PrefabInstantiateTest, UnderAParentKeepsTheLocalPoseAndAtAPoseSetsTheWorldPose) {
    GameObject& holder = runtime.CreateGameObject("Holder");
    holder.transform().SetPosition({10, 0, 0});
    GameObject& child = Instantiate(Gun(), &holder.transform());
    EXPECT_EQ(child.transform().parent(), &holder.transform());
    EXPECT_TRUE(Near(child.transform().localPosition(), {1, 2, 3}));
    // The holder sits at x = 10 and is neither turned nor scaled, so x is 10 + 1 = 11 and the rest
    // stays 2, 3.
    EXPECT_TRUE(Near(child.transform().position(), {11, 2, 3}));

    const glm::quat turn = glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0));
    // Here the given pose is in world space: the parent's offset of 10 does not shift it, and it
    // takes the place of the template's own position.
    GameObject& placed = Instantiate(Gun(), {5, 6, 7}, turn, &holder.transform());
    EXPECT_TRUE(Near(placed.transform().position(), {5, 6, 7}));
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(glm::abs(glm::dot(placed.transform().rotation(), turn)), 1.f, 1e-5f);
    EXPECT_TRUE(Near(placed.transform().localScale(), {2, 2, 2}));
}

TEST_F(PrefabInstantiateTest, NestedTemplateTakesOverridesAtChildPaths) {
    const Prefab* squad = Resources::Load<Prefab>("Test/Squad");
    ASSERT_NE(squad, nullptr) << Resources::lastError();
    GameObject& root = Instantiate(*squad);
    EXPECT_EQ(root.name(), "Squad");
    EXPECT_EQ(root.GetComponent<TestTarget>()->hp, 9);

    GameObject* left = root.Find("LeftGun");
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(Near(left->transform().localPosition(), {-1, 0, 0}));
    EXPECT_TRUE(Near(left->transform().localScale(), {2, 2, 2}));  // not overridden
    EXPECT_EQ(left->tag(), "Weapon");
    // This copy has Model renamed to Body, so the old name must find nothing, while RightGun below
    // keeps it.
    EXPECT_EQ(left->Find("Model"), nullptr);
    GameObject* body = left->Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->tag(), "Armour");
    EXPECT_TRUE(Near(left->Find("Body/Muzzle")->transform().localPosition(), {0, 0, 5}));
    EXPECT_TRUE(left->Find("Body/Flash")->activeSelf());
    EXPECT_NE(left->Find("Scope"), nullptr);

    const TestGun* leftGun = left->GetComponent<TestGun>();
    EXPECT_FLOAT_EQ(leftGun->speed, 12.f);
    // ammo keeps the nested template's value beside the overridden speed, so overrides merge field
    // by field.
    EXPECT_EQ(leftGun->ammo, 30);
    // References written inside the nested template count from its own root...
    EXPECT_EQ(leftGun->muzzle, left->Find("Body/Muzzle"));
    EXPECT_EQ(leftGun->self, leftGun);
    // ...and those written by the outer template from the outer root.
    GameObject* right = root.Find("RightGun");
    ASSERT_NE(right, nullptr);
    // This reference leads from one nested gun into the other. A path counted from LeftGun could
    // not do that, since paths going up are refused.
    EXPECT_EQ(leftGun->target, right->Find("Model")->GetComponent<TestTarget>());
    EXPECT_EQ(right->GetComponent<TestGun>()->muzzle, right->Find("Model/Muzzle"));

    // The nested template itself is unchanged.
    EXPECT_NE(Instantiate(Gun()).Find("Model"), nullptr);
}

TEST_F(PrefabInstantiateTest, InactiveCopyWakesOnFirstActivation) {
    GameObject& root = Instantiate(*Resources::Load<Prefab>("Test/Squad"));
    GameObject* right = root.Find("RightGun");
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(right->activeSelf());
    const TestGun* gun = right->GetComponent<TestGun>();
    // awakeSpeed starts at 0 and the template's speed is 7.5, so 0 shows that Awake has not run
    // yet on the inactive object.
    EXPECT_FLOAT_EQ(gun->awakeSpeed, 0.f);
    right->SetActive(true);
    EXPECT_FLOAT_EQ(gun->awakeSpeed, 7.5f);
    EXPECT_TRUE(gun->awakeSawMuzzle);
}

}  // namespace prefab_instantiate_test
}  // namespace engine::test
