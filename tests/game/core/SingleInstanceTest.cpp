/*
 * Checks two ways of holding a single component instance: the Singleton base class, and a manager
 * built on FindOrCreateInstance and DestroyIfDuplicate. Both take a component already in the scene
 * or create one on first use, but only the manager moves a found one to a persistent scene and
 * removes later copies. The held instances are static while every test has its own runtime, so a
 * test must not rely on an instance from an earlier one.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/core/SceneInstance.h"
#include "game/core/Singleton.h"

namespace game::test {

class TableHolder : public Singleton<TableHolder> {};

// Asks for its own instance while it is being created.
class EagerHolder : public Singleton<EagerHolder> {
public:
    // Runs while the outer Instance call is still creating the object. The inner call has to find
    // this component; otherwise it would create another holder, whose Awake would ask again.
    void Awake() override { sawItself = &Instance() == this; }
    bool sawItself = false;
};

// Used by the quit flag test alone, so holders destroyed along with other tests' runtimes do not
// affect it.
class QuitFlagHolder : public Singleton<QuitFlagHolder> {};

// A long-lived manager with the find-or-create accessor and the duplicate check.
class Manager : public engine::Component {
public:
    static Manager& Instance() { return FindOrCreateInstance(held, "Manager"); }
    void Awake() override {
        // Calling Instance here also makes a manager placed in a scene register itself on waking.
        // A copy must return at once, since it is about to be destroyed and should not set itself
        // up.
        if (DestroyIfDuplicate(*this, Instance())) {
            return;
        }
        awoken = true;
    }
    void Start() override { started = true; }

    static inline engine::Ref<Manager> held;
    bool awoken = false;
    bool started = false;
};

class SingleInstanceTest : public testing::Test {
protected:
    engine::Runtime runtime;
};

TEST_F(SingleInstanceTest, SingletonIsCreatedOnceUnderItsFullTypeName) {
    TableHolder& holder = TableHolder::Instance();
    EXPECT_EQ(&TableHolder::Instance(), &holder);
    EXPECT_EQ(holder.gameObject().name(), "(singleton) game::test::TableHolder");
    EXPECT_TRUE(holder.gameObject().scene()->persistent());
    EXPECT_EQ(runtime.objectCount(), 1u);
}

TEST_F(SingleInstanceTest, SingletonTakesTheSceneComponentWithoutMovingIt) {
    engine::GameObject& object = runtime.CreateGameObject("GameTable");
    TableHolder* const placed = object.AddComponent<TableHolder>();
    EXPECT_EQ(&TableHolder::Instance(), placed);
    // The component stays in its own scene and will be unloaded with it, in contrast to the
    // manager tested below.
    EXPECT_FALSE(object.scene()->persistent());
    EXPECT_EQ(runtime.objectCount(), 1u);
}

TEST_F(SingleInstanceTest, SingletonAwakeMayAskForItself) {
    EagerHolder& holder = EagerHolder::Instance();
    EXPECT_TRUE(holder.sawItself);
    EXPECT_EQ(runtime.objectCount(), 1u);
}

TEST_F(SingleInstanceTest, DestroyedSingletonRaisesTheQuitFlagAndIsMadeAgain) {
    QuitFlagHolder::ResetForTests();  // an earlier pass's runtime destroyed one too
    EXPECT_FALSE(QuitFlagHolder::IsDestroy());
    QuitFlagHolder& first = QuitFlagHolder::Instance();
    // The reference first dangles after the destruction, so only this handle may be used to check
    // that the object is gone.
    const engine::Ref<QuitFlagHolder> firstRef(first);
    runtime.DestroyImmediate(&first.gameObject());
    EXPECT_TRUE(QuitFlagHolder::IsDestroy());
    EXPECT_EQ(firstRef, nullptr);
    QuitFlagHolder::Instance();
    // The old object is gone and one new one has been made, so a raised flag does not stop
    // Instance from creating a replacement.
    EXPECT_EQ(runtime.objectCount(), 1u);
}

TEST_F(SingleInstanceTest, ManagerIsCreatedNamedAfterItsClassAndKept) {
    Manager& manager = Manager::Instance();
    EXPECT_EQ(manager.gameObject().name(), "Manager");
    EXPECT_TRUE(manager.gameObject().scene()->persistent());
    EXPECT_TRUE(manager.awoken);
    EXPECT_EQ(&Manager::Instance(), &manager);
    EXPECT_EQ(runtime.objectCount(), 1u);
}

TEST_F(SingleInstanceTest, ManagerFoundInTheSceneIsKeptAcrossLoads) {
    engine::GameObject& object = runtime.CreateGameObject("SceneManager");
    Manager* const placed = object.AddComponent<Manager>();
    // Awake has already run inside AddComponent, and its own call to Instance found this
    // component, so it was not taken for a duplicate.
    EXPECT_TRUE(placed->awoken);
    EXPECT_EQ(&Manager::Instance(), placed);
    EXPECT_TRUE(object.scene()->persistent());
}

TEST_F(SingleInstanceTest, SecondCopySwitchesOffAtOnceAndIsGoneAfterTheFrame) {
    Manager& manager = Manager::Instance();
    engine::GameObject& copyObject = runtime.CreateGameObject("Manager");
    Manager* const copy = copyObject.AddComponent<Manager>();
    const engine::Ref<engine::GameObject> copyRef(copyObject);

    // The copy is still allocated at this point, so its fields can be read. After the frame below,
    // neither copy nor copyObject may be touched, only the handle.
    EXPECT_FALSE(copy->awoken);
    EXPECT_FALSE(copyObject.activeSelf());
    EXPECT_EQ(runtime.FindGameObject("Manager"), &manager.gameObject());
    // Destruction is deferred to the frame, which is why the copy is switched off beforehand. The
    // same frame runs Start on the surviving manager.
    runtime.Frame(0.02f);
    EXPECT_EQ(copyRef, nullptr);
    EXPECT_TRUE(manager.started);
    EXPECT_EQ(&Manager::Instance(), &manager);
}

}  // namespace game::test
