/*
 * Loads scenes through a JsonSceneSource given to the runtime and checks when the switch happens
 * and what it leaves behind. LoadSceneAsync only accepts or refuses a name; the old objects go and
 * the new ones appear during the following runtime.Frame, so the tests call Frame before looking
 * at the result. The last test calls the source directly instead.
 */
#include <memory>

#include <gtest/gtest.h>

#include "PrefabTestSupport.h"
#include "engine/io/SceneLoader.h"

namespace engine::test {
namespace scene_loader_test {

class SceneLoaderTest : public PrefabTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so the scene source is added to a runtime that is ready.
        PrefabTest::SetUp();
        runtime.SetSceneSource(std::make_unique<JsonSceneSource>());
    }
};

TEST_F(SceneLoaderTest, LoadCompletesAtTheEndOfTheNextFrameKeepingPersistentObjects) {
    // A Ref turns false once its object is destroyed, so it can be tested after the load, when a
    // plain pointer would dangle.
    const Ref<GameObject> old(runtime.CreateGameObject("Old"));
    GameObject& keeper = runtime.CreateGameObject("Keeper");
    runtime.DontDestroyOnLoad(keeper);

    ASSERT_TRUE(runtime.LoadSceneAsync("TestArena"));
    // The request alone changes nothing: the old object still lives and nothing of the new scene
    // exists yet.
    EXPECT_TRUE(old);
    EXPECT_EQ(runtime.FindGameObject("Manager"), nullptr);
    runtime.Frame(0.016f);

    EXPECT_FALSE(old);
    EXPECT_EQ(runtime.FindGameObject("Keeper"), &keeper);
    EXPECT_EQ(runtime.activeScene().name(), "TestArena");
    ASSERT_EQ(runtime.activeScene().roots().size(), 3u);
    EXPECT_EQ(runtime.activeScene().roots()[0]->name(), "Manager");
    EXPECT_EQ(runtime.activeScene().roots()[2]->name(), "LooseBullet");
    EXPECT_EQ(runtime.activeScene().roots()[2]->tag(), "Bullet");
}

TEST_F(SceneLoaderTest, ReferencesAcrossRootsAreSetBeforeAnyAwake) {
    ASSERT_TRUE(runtime.LoadSceneAsync("TestArena"));
    runtime.Frame(0.016f);
    GameObject* manager = runtime.FindGameObject("Manager");
    GameObject* world = runtime.FindGameObject("World");
    ASSERT_TRUE(manager && world);
    const TestGun* gun = manager->GetComponent<TestGun>();
    EXPECT_EQ(gun->muzzle, world->Find("Spawn"));
    EXPECT_EQ(gun->target, world->GetComponent<TestTarget>());
    // Noted by the component during its Awake, so this shows the reference was set by then and not
    // just by the end of the frame.
    EXPECT_TRUE(gun->awakeSawMuzzle);
    EXPECT_EQ(gun->awakeTargetHp, 2);  // a later root, whose fields were already set
}

TEST_F(SceneLoaderTest, ReloadingGivesFreshObjects) {
    ASSERT_TRUE(runtime.LoadSceneAsync("TestArena"));
    runtime.Frame(0.016f);
    const Ref<GameObject> first(runtime.FindGameObject("Manager"));
    // Marks the first instance; reading 3 after the reload shows that the values come from the
    // scene file again.
    first->GetComponent<TestGun>()->speed = 100.f;
    ASSERT_TRUE(runtime.LoadSceneAsync("TestArena"));
    runtime.Frame(0.016f);
    EXPECT_FALSE(first);
    GameObject* second = runtime.FindGameObject("Manager");
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->GetComponent<TestGun>()->speed, 3.f);
}

TEST_F(SceneLoaderTest, AnAliasLoadsItsTargetUnderItsOwnName) {
    auto source = std::make_unique<JsonSceneSource>();
    // Aliases are added before the source is moved into the runtime, as the local pointer is null
    // from then on.
    source->AddAlias("Level1", "TestArena");
    runtime.SetSceneSource(std::move(source));
    ASSERT_TRUE(runtime.LoadSceneAsync("Level1"));
    runtime.Frame(0.016f);
    EXPECT_EQ(runtime.activeScene().name(), "Level1");
    EXPECT_NE(runtime.FindGameObject("Manager"), nullptr);
}

TEST_F(SceneLoaderTest, UnknownAndHostileNamesAreRefusedAndTheSceneStays) {
    runtime.CreateGameObject("Stay");
    for (const char* name : {"NoSuchScene", "../scenes/TestArena", "/TestArena", ""}) {
        EXPECT_FALSE(runtime.LoadSceneAsync(name)) << name;
    }
    // Runs a frame to show that a refused name has left no load pending that would clear the
    // scene.
    runtime.Frame(0.016f);
    EXPECT_NE(runtime.FindGameObject("Stay"), nullptr);
}

TEST_F(SceneLoaderTest, ASceneThatDoesNotLoadBuildsNothing) {
    JsonSceneSource source;
    LogCapture log;
    // Exists says yes although the scene cannot be built, so a true result does not promise that
    // Build will succeed.
    EXPECT_TRUE(source.Exists("TestBroken"));
    EXPECT_FALSE(source.Build("TestBroken"));
    EXPECT_EQ(runtime.objectCount(), 0u);
    // One failed build gives one line, which names the place in the file by its JSON path.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("/objects/0/components/0/type: unknown component type"),
              std::string::npos)
        << log.Lines()[0];
}

}  // namespace scene_loader_test
}  // namespace engine::test
