/*
 * Checks the object pools in a running engine, with templates loaded from the fixture content.
 * Warming, spawning and releasing go through static calls that act on the current manager, and the
 * tests then read the resulting pool through PoolOf. A manager keeps one pool per template, and
 * PoolOf gives null until that template has been warmed or spawned through that manager. The probe
 * component on the templates counts how often a copy is enabled and where it stood then, which
 * reveals the order of placing and activating.
 */
#include "game/core/PoolManager.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "game/core/CoreComponents.h"
#include "game/core/LogCapture.h"
#include "game/core/SpawnProbes.h"

namespace game {
namespace pool_manager_test {

using testing::ElementsAre;
using testing::IsEmpty;

class PoolManagerTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so a missing template is reported once
    // instead of being dereferenced by every test.
    void SetUp() override { ASSERT_NE(plain, nullptr); }

    // Index in the template's pool of the container holding object.
    int IndexOf(const engine::GameObject* object) const {
        // PoolOf is dereferenced unchecked, so the template must have been warmed or spawned
        // before this is called. The result is -1 when no container holds the object.
        const auto& list = manager.PoolOf(*plain)->list();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].Item == object) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Declaration order matters: the content root has to be set before plain is loaded, and the
    // runtime has to exist before the manager is created in it. Destruction runs the other way, so
    // the runtime goes before the content root is put back.
    const test::FixtureContent content{"content"};
    engine::Runtime runtime;
    PoolManager& manager = *runtime.CreateGameObject("PoolManager").AddComponent<PoolManager>();
    const engine::Prefab* const plain = engine::Resources::Load<engine::Prefab>("Plain");
};

// The static calls follow the newest manager, so the spawn makes a pool in the later one and
// leaves the fixture's manager without any.
TEST_F(PoolManagerTest, InstanceIsTheManagerCreatedLast) {
    EXPECT_EQ(PoolManager::Instance(), &manager);
    auto* const later = runtime.CreateGameObject("Later").AddComponent<PoolManager>();
    EXPECT_EQ(PoolManager::Instance(), later);
    PoolManager::SpawnObject(plain);
    EXPECT_EQ(manager.PoolOf(*plain), nullptr);
    EXPECT_NE(later->PoolOf(*plain), nullptr);
}

// The search steps forward before it looks. Starting from 0 it tries 1, then 2, then wraps to 0.
// The fourth spawn finds all three in use, so a new container is appended at index 3.
TEST_F(PoolManagerTest, FreshPoolHandsOutIndicesOneTwoZeroThenGrows) {
    PoolManager::WarmPool(plain, 3, false);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        order.push_back(IndexOf(PoolManager::SpawnObject(plain)));
    }
    EXPECT_THAT(order, ElementsAre(1, 2, 0, 3));
    const PoolManager::Pool& pool = *manager.PoolOf(*plain);
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool.CountUsedItems(), 4);
    // Growing leaves the search position where the full round ended, at 0, and does not move it to
    // the new container at 3.
    EXPECT_EQ(pool.lastIndex(), 0);
}

// After three spawns the search position is back at 0. With index 2 released, the next search
// passes index 1, still in use, and stops at 2, so the pool stays at three containers.
TEST_F(PoolManagerTest, ReleasedCopyIsFoundAgainAfterSkippingUsedOnes) {
    PoolManager::WarmPool(plain, 3, false);
    PoolManager::SpawnObject(plain);
    engine::GameObject* const second = PoolManager::SpawnObject(plain);
    PoolManager::SpawnObject(plain);
    ASSERT_EQ(IndexOf(second), 2);

    PoolManager::ReleaseObject(second);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(manager.PoolOf(*plain)->CountUsedItems(), 2);
    EXPECT_EQ(PoolManager::SpawnObject(plain), second);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(manager.PoolOf(*plain)->Count(), 3);
}

TEST_F(PoolManagerTest, WarmedCopiesAreInactiveUnderTheRoot) {
    engine::GameObject& rootObject = runtime.CreateGameObject("Pool");
    // The root has to be set before warming, because copies get their parent when they are made.
    manager.root = &rootObject.transform();
    PoolManager::WarmPool(plain, 5, false);
    ASSERT_EQ(rootObject.transform().childCount(), 5);
    for (const engine::Transform* child : rootObject.transform().children()) {
        EXPECT_FALSE(child->gameObject().activeSelf());
        // One enable, although the copy is now inactive: it was instantiated active and switched
        // off afterwards. Components on a template therefore see an enable during warming, before
        // any spawn.
        EXPECT_EQ(child->gameObject().GetComponent<test::ProbePlain>()->enables, 1);
    }
    EXPECT_EQ(manager.PoolOf(*plain)->CountUsedItems(), 0);
}

TEST_F(PoolManagerTest, SpawnPlacesTheCopyBeforeItIsEnabled) {
    PoolManager::WarmPool(plain, 1, false);
    const glm::quat yaw = glm::angleAxis(glm::radians(30.f), glm::vec3(0.f, 1.f, 0.f));
    engine::GameObject* const copy = PoolManager::SpawnObject(plain, {1.f, 2.f, 3.f}, yaw);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform().position(), glm::vec3(1.f, 2.f, 3.f));
    // For unit quaternions the dot product is the cosine of half the angle between them, so a
    // value near 1 means the same rotation.
    EXPECT_NEAR(glm::dot(copy->transform().rotation(), yaw), 1.f, 1e-5f);
    // The first enable came from warming and the second from this spawn. The position noted at the
    // second is already the requested one, so code that runs on enable can rely on it.
    EXPECT_EQ(copy->GetComponent<test::ProbePlain>()->enables, 2);
    EXPECT_EQ(copy->GetComponent<test::ProbePlain>()->enabledAt, glm::vec3(1.f, 2.f, 3.f));

    PoolManager::ReleaseObject(copy);
    EXPECT_EQ(PoolManager::SpawnObject(plain), copy);
    // A spawn without a placement puts the copy at the origin, so a reused copy does not keep the
    // position of its previous use.
    EXPECT_EQ(copy->transform().position(), glm::vec3(0.f));
}

// Spawning makes the missing pool with a single container. That copy is enabled only once, unlike
// a warmed one, because it goes out without being switched off first. The second spawn finds it in
// use and grows the pool to two.
TEST_F(PoolManagerTest, TemplateNeverWarmedGetsAPoolOfOneActiveCopy) {
    const engine::Prefab* const coin = engine::Resources::Load<engine::Prefab>("Coin");
    engine::GameObject* const copy =
        PoolManager::SpawnObject(coin, {0.f, 0.f, 5.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Coin");
    EXPECT_EQ(copy->GetComponent<test::ProbePlain>()->enables, 1);
    EXPECT_EQ(manager.PoolOf(*coin)->Count(), 1);
    PoolManager::SpawnObject(coin);
    EXPECT_EQ(manager.PoolOf(*coin)->Count(), 2);
}

TEST_F(PoolManagerTest, WarmingTwiceIsAnErrorAndKeepsThePool) {
    PoolManager::WarmPool(plain, 2, false);
    PoolManager::SpawnObject(plain);
    const test::LogCapture capture;
    PoolManager::WarmPool(plain, 10, true);
    EXPECT_THAT(capture.lines(),
                ElementsAre("error: Pool for prefab Plain has already been created"));
    EXPECT_EQ(manager.PoolOf(*plain)->Count(), 2);
    EXPECT_EQ(manager.PoolOf(*plain)->CountUsedItems(), 1);
    // The manager's object and the two copies from the first warming; the refused request for ten
    // made nothing.
    EXPECT_EQ(runtime.objectCount(), 3u);
}

// The first release of the copy is silent, since the pool had handed it out. By the second it is
// no longer registered as handed out, so it gets the same warning as the stranger. The used count
// stays at 0 and does not drop below it.
TEST_F(PoolManagerTest, ReleasingWhatNoPoolHandedOutDeactivatesAndWarns) {
    engine::GameObject& stranger = runtime.CreateGameObject("Stranger");
    PoolManager::WarmPool(plain, 1, false);
    engine::GameObject* const copy = PoolManager::SpawnObject(plain);
    const test::LogCapture capture;

    PoolManager::ReleaseObject(&stranger);
    PoolManager::ReleaseObject(copy);
    PoolManager::ReleaseObject(copy);

    EXPECT_FALSE(stranger.activeSelf());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_THAT(capture.lines(), ElementsAre("warning: No pool contains the object: Stranger",
                                             "warning: No pool contains the object: Plain"));
    EXPECT_EQ(manager.PoolOf(*plain)->CountUsedItems(), 0);
}

// This variant suits callers that cannot tell whether an object came from a pool. The level piece
// is hidden without the warning ReleaseObject would give, null is accepted, and the copy really
// returns to its pool, as the last spawn shows.
TEST_F(PoolManagerTest, ReleaseOrDeactivateReturnsCopiesAndQuietlyHidesAnythingElse) {
    engine::GameObject& levelPiece = runtime.CreateGameObject("M1");
    PoolManager::WarmPool(plain, 1, false);
    engine::GameObject* const copy = PoolManager::SpawnObject(plain);
    const test::LogCapture capture;

    PoolManager::ReleaseOrDeactivate(&levelPiece);
    PoolManager::ReleaseOrDeactivate(copy);
    PoolManager::ReleaseOrDeactivate(nullptr);

    EXPECT_FALSE(levelPiece.activeSelf());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_THAT(capture.lines(), IsEmpty());
    EXPECT_EQ(manager.PoolOf(*plain)->CountUsedItems(), 0);
    EXPECT_EQ(PoolManager::SpawnObject(plain), copy);
}

TEST_F(PoolManagerTest, ReleasingNothingOrADestroyedCopyIsSilent) {
    engine::GameObject* const copy = PoolManager::SpawnObject(plain);
    // The handle reads as null once its object is destroyed, whereas the raw pointer would dangle.
    // Keep a Ref wherever a copy may be destroyed before it is released.
    const engine::Ref<engine::GameObject> handle(copy);
    runtime.DestroyImmediate(copy);
    const test::LogCapture capture;
    PoolManager::ReleaseObject(nullptr);
    PoolManager::ReleaseObject(handle);
    EXPECT_THAT(capture.lines(), IsEmpty());
}

// With two containers the spawns visit 1, 0 and 1 again. The third finds that the object of
// container 1 is gone and puts a new copy into the same container, so the count stays at 2 instead
// of growing.
TEST_F(PoolManagerTest, CopyDestroyedBySomeoneElseIsReplacedWhenItsTurnComes) {
    PoolManager::WarmPool(plain, 2, false);
    engine::GameObject* const doomed = PoolManager::SpawnObject(plain);  // index 1
    runtime.DestroyImmediate(doomed);
    PoolManager::SpawnObject(plain);  // index 0
    engine::GameObject* const replacement = PoolManager::SpawnObject(plain);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(IndexOf(replacement), 1);
    EXPECT_TRUE(replacement->activeSelf());
    const PoolManager::Pool& pool = *manager.PoolOf(*plain);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.CountUsedItems(), 2);
}

TEST_F(PoolManagerTest, PoolRefusesToReleaseAnItemItDidNotHandOut) {
    // A pool can be used without the manager, given a function that makes its items and a starting
    // size.
    PoolManager::Pool pool([this] { return &runtime.CreateGameObject("Made"); }, 1);
    engine::GameObject& other = runtime.CreateGameObject("Other");
    const test::LogCapture capture;
    pool.ReleaseItem(other);
    // This item does belong to the pool but was never handed out, and releasing it is refused just
    // like the foreign object above.
    pool.ReleaseItem(*pool.list().front().Item);
    EXPECT_THAT(capture.lines(),
                ElementsAre("warning: This object pool does not contain the item provided: Other",
                            "warning: This object pool does not contain the item provided: Made"));
}

TEST(PoolManagerSceneTest, SceneDataSetsTheRootOfNewCopies) {
    // The component type has to be registered before the JSON is parsed, so that the name
    // PoolManager can be resolved.
    RegisterCoreComponents(engine::ComponentRegistry::Global());
    const test::FixtureContent content("content");
    engine::Runtime runtime;
    const auto json = nlohmann::json::parse(R"({
        "name": "Managers",
        "components": [ { "type": "PoolManager", "root": "Pool" } ],
        "children": [ { "name": "Pool" } ] })");
    std::string error;
    const auto managers = engine::Prefab::FromJson(json, "Managers", &error);
    ASSERT_NE(managers, nullptr) << error;
    engine::GameObject& object = engine::Instantiate(*managers);

    ASSERT_EQ(PoolManager::Instance(), object.GetComponent<PoolManager>());
    // The root is given in the scene data by name. The child count below shows that it was
    // resolved to the child object Pool of this instance.
    PoolManager::SpawnObject(engine::Resources::Load<engine::Prefab>("Plain"));
    EXPECT_EQ(object.Find("Pool")->transform().childCount(), 1);
}

TEST(PoolManagerAbsentTest, StaticOperationsWithoutAManagerLogAndReturnNothing) {
    const test::FixtureContent content("content");
    engine::Runtime runtime;
    const engine::Prefab* const plain = engine::Resources::Load<engine::Prefab>("Plain");
    const test::LogCapture capture;
    EXPECT_EQ(PoolManager::SpawnObject(plain), nullptr);
    PoolManager::WarmPool(plain, 3, false);
    PoolManager::SpawnObject(nullptr);
    // One message for each of the three calls. None of them creates a manager on demand, so the
    // runtime stays empty.
    EXPECT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(runtime.objectCount(), 0u);
}

}  // namespace pool_manager_test
}  // namespace game
