/*
 * Checks when components wake, start, update and die, mostly by comparing a shared text log with
 * the exact list of expected calls. Probe writes that log, UpdateOnly counts its updates, and
 * Mutator and SelfDestructor change the object tree from inside a callback. A test usually clears
 * the log after its setup, so that the comparison covers only the calls under test. Frames of 0.02
 * s are one fixed step long, and frames of 0 s keep FixedUpdate out of the log.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace engine {
namespace lifecycle_test {

// Records every callback of every probe in one shared log, as "name.Callback".
std::vector<std::string> gLog;

// The label belongs to the probe, not to its object, so two probes on one object, such as child1
// and child2, can be told apart in the log.
class Probe : public Component {
public:
    explicit Probe(std::string label) : label_(std::move(label)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) { gLog.push_back(label_ + "." + what); }
    std::string label_;
};

// Only Update is overridden: the runtime must not call the others.
class UpdateOnly : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// The runtime is a member and dies after the test body, when probes that are still alive log
// OnDisable and OnDestroy. Clearing in SetUp keeps those entries out of the next test.
class LifecycleTest : public testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    Runtime runtime;
};

TEST_F(LifecycleTest, AwakeAndOnEnableRunAtCreationStartBeforeFirstUpdate) {
    GameObject& object = runtime.CreateGameObject("a");
    object.AddComponent<Probe>("a");
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    gLog.clear();
    // This frame is a whole fixed step long, yet no FixedUpdate is expected, because a component
    // gets none before its Start. The second frame shows it.
    runtime.Frame(0.02f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    gLog.clear();
    runtime.Frame(0.02f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject& object = runtime.CreateGameObject("a");
    // The object has to be inactive before the probe is added; on an active one AddComponent would
    // run Awake and OnEnable at once.
    object.SetActive(false);
    object.AddComponent<Probe>("a");
    EXPECT_TRUE(gLog.empty());
    object.SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    gLog.clear();
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, HierarchyBuiltUnderConstructionWakesParentsFirst) {
    GameObject& root = runtime.BeginConstruction("root");
    GameObject& child = runtime.CreateChildUnderConstruction("child", root.transform());
    child.AddComponent<Probe>("child1");
    child.AddComponent<Probe>("child2");
    // The root's probe is added last but must wake first: the order follows the tree from the root
    // down, and within one object the order of adding. OnEnable comes right after the same
    // component's Awake, not after all the Awakes.
    root.AddComponent<Probe>("root");
    EXPECT_TRUE(gLog.empty());
    runtime.EndConstruction(root);
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "child1.Awake",
                                        "child1.OnEnable", "child2.Awake", "child2.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabled) {
    GameObject& object = runtime.CreateGameObject("a");
    object.SetActive(false);
    Probe* probe = object.AddComponent<Probe>("a");
    // Awake depends on the object being active, not on the component being enabled. OnEnable,
    // Start and the updates wait for SetEnabled(true), so the frame below adds nothing to the log.
    probe->SetEnabled(false);
    object.SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake"}));
    runtime.Frame(0.02f);
    EXPECT_EQ(gLog.size(), 1u);
    probe->SetEnabled(true);
    runtime.Frame(0.02f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                              "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameChildrenFirst) {
    GameObject& parent = runtime.CreateGameObject("p");
    GameObject& child = runtime.CreateGameObject("c", &parent.transform());
    parent.AddComponent<Probe>("p");
    child.AddComponent<Probe>("c");
    // Gets Start out of the way, so that the log below holds only the last frame and the
    // destruction.
    runtime.Frame(0.f);
    gLog.clear();
    const Ref<GameObject> parentRef(&parent);
    const Ref<GameObject> childRef(&child);
    runtime.Destroy(&parent);
    EXPECT_TRUE(parentRef);  // still alive until the end of the frame
    runtime.Frame(0.f);
    EXPECT_EQ(parentRef, nullptr);
    EXPECT_EQ(childRef, nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate",
                                              "c.LateUpdate", "c.OnDisable", "c.OnDestroy",
                                              "p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(runtime.objectCount(), 0u);
}

TEST_F(LifecycleTest, HandlesReadNullAfterDestructionAndSlotsAreNotConfused) {
    Ref<UpdateOnly> first;
    {
        GameObject& object = runtime.CreateGameObject("a");
        first = object.AddComponent<UpdateOnly>();
        // Unlike Destroy, this takes effect within the call, so the handle must read null without
        // a frame in between. The reference to the object is dead from here on, and the inner
        // scope keeps it from being used.
        runtime.DestroyImmediate(&object);
    }
    EXPECT_EQ(first, nullptr);
    EXPECT_FALSE(first);
    // A new object may reuse the freed slot; the old handle must stay null.
    GameObject& other = runtime.CreateGameObject("b");
    other.AddComponent<UpdateOnly>();
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(Ref<GameObject>(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    GameObject& object = runtime.CreateGameObject("a");
    const Ref<GameObject> ref(&object);
    runtime.Destroy(&object, 0.5f);
    // 20 frames of 0.02 s pass 0.4 s, short of the 0.5 s delay. The six below bring it to 0.52 s,
    // one frame beyond the limit, so rounding in the sum cannot decide the result.
    for (int i = 0; i < 20; ++i) {
        runtime.Frame(0.02f);
    }
    EXPECT_TRUE(ref);
    for (int i = 0; i < 6; ++i) {
        runtime.Frame(0.02f);
    }
    EXPECT_EQ(ref, nullptr);
}

TEST_F(LifecycleTest, OnlyOverriddenCallbacksAreListed) {
    GameObject& object = runtime.CreateGameObject("a");
    auto* updater = object.AddComponent<UpdateOnly>();
    EXPECT_EQ(Component::CallbacksOf<UpdateOnly>(), kCallsUpdate);
    // The list covers only the callbacks that run frame by frame: Probe overrides Awake, Start and
    // others too, but they have no part in it.
    EXPECT_EQ(Component::CallbacksOf<Probe>(), kCallsUpdate | kCallsFixedUpdate | kCallsLateUpdate);
    runtime.Frame(0.02f);
    runtime.Frame(0.02f);
    EXPECT_EQ(updater->updates, 2);
}

// A component that disables another, enables a third and creates a fourth during Update.
class Mutator : public Component {
public:
    Ref<UpdateOnly> toDisable;
    Ref<GameObject> spawned;
    void Update() override {
        if (toDisable) {
            toDisable->SetEnabled(false);
        }
        // The handle limits this to one live spawn. Once the spawned object is destroyed the
        // handle reads null, and the next Update would create another.
        if (!spawned) {
            spawned = &runtime().CreateGameObject("spawned");
            spawned->AddComponent<Probe>("spawned");
        }
    }
};

TEST_F(LifecycleTest, ChangesDuringUpdateTakeEffectSafely) {
    GameObject& object = runtime.CreateGameObject("a");
    // The mutator must be added before the victim: updates run in that order, and only so can it
    // disable the victim ahead of the victim's first Update.
    auto* mutator = object.AddComponent<Mutator>();
    auto* victim = runtime.CreateGameObject("b").AddComponent<UpdateOnly>();
    mutator->toDisable = victim;
    runtime.Frame(0.02f);  // Start both; mutator disables victim before victim's Update
    EXPECT_EQ(victim->updates, 0);
    // The spawned probe starts in the next frame, before its first Update.
    EXPECT_EQ(gLog, (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable"}));
    gLog.clear();
    runtime.Frame(0.02f);
    EXPECT_EQ(gLog.front(), "spawned.Start");
}

TEST_F(LifecycleTest, FindAndComponentLookups) {
    GameObject& root = runtime.CreateGameObject("root");
    GameObject& a = runtime.CreateGameObject("a", &root.transform());
    GameObject& b = runtime.CreateGameObject("b", &a.transform());
    auto* updater = b.AddComponent<UpdateOnly>();
    // The path starts below the object it is called on, so the root's own name is not part of it.
    EXPECT_EQ(root.Find("a/b"), &b);
    EXPECT_EQ(root.Find("a/x"), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<UpdateOnly>(), updater);
    // The search begins at the object itself, so b finds its own Transform and not that of a.
    EXPECT_EQ(b.GetComponentInParent<Transform>(), &b.transform());
    EXPECT_EQ(runtime.FindObjectOfType<UpdateOnly>(), updater);
    EXPECT_EQ(runtime.FindGameObject("b"), &b);
    // Only a is switched off, but b below it counts as inactive too, and the lookups pass over it
    // unless their argument asks for inactive objects.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<UpdateOnly>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<UpdateOnly>(true), updater);
    EXPECT_EQ(runtime.FindObjectOfType<UpdateOnly>(), nullptr);
    EXPECT_EQ(runtime.FindObjectOfType<UpdateOnly>(true), updater);
    EXPECT_EQ(runtime.FindGameObject("b"), nullptr);
}

TEST_F(LifecycleTest, ReparentingRefusesCyclesAndFollowsActivation) {
    GameObject& a = runtime.CreateGameObject("a");
    GameObject& b = runtime.CreateGameObject("b", &a.transform());
    EXPECT_FALSE(a.transform().SetParent(&b.transform()));
    GameObject& inactive = runtime.CreateGameObject("inactive");
    inactive.SetActive(false);
    b.AddComponent<Probe>("b");
    gLog.clear();
    // The move alone makes b inactive in the hierarchy, and OnDisable runs within the call,
    // without a frame.
    b.transform().SetParent(&inactive.transform());
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_EQ(gLog, (std::vector<std::string>{"b.OnDisable"}));
}

// This test does not use the fixture, whose own runtime would take the one place there is; so it
// also has to clear the log itself.
TEST(RuntimeTest, OneAtATimeAndDestructionRunsDestroyCallbacks) {
    gLog.clear();
    {
        Runtime runtime;
        runtime.CreateGameObject("a").AddComponent<Probe>("a");
        EXPECT_THROW(Runtime second, std::logic_error);
    }
    // No frame was run, so there is no Start in the list, yet destroying the runtime still
    // disables and destroys the probe.
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(Runtime::TryCurrent(), nullptr);
    Runtime again;
    EXPECT_EQ(Runtime::TryCurrent(), &again);
}

}  // namespace lifecycle_test
}  // namespace engine

namespace engine {
namespace lifecycle_test {

// Destroys its own object at once while it wakes.
class SelfDestructor : public Component {
public:
    void Awake() override { runtime().DestroyImmediate(&gameObject()); }
};

// The doomed object is the first child, so its removal during the wake-up moves the next one from
// index 1 to 0. A walk that simply went on to index 1 would miss it and leave the log empty.
TEST_F(LifecycleTest, SiblingAfterOneThatDestroysItselfInAwakeStillWakes) {
    GameObject& root = runtime.BeginConstruction("root");
    runtime.CreateChildUnderConstruction("doomed", root.transform()).AddComponent<SelfDestructor>();
    runtime.CreateChildUnderConstruction("next", root.transform()).AddComponent<Probe>("next");
    runtime.EndConstruction(root);
    EXPECT_EQ(gLog, (std::vector<std::string>{"next.Awake", "next.OnEnable"}));
    EXPECT_EQ(root.transform().childCount(), 1);
}

}  // namespace lifecycle_test
}  // namespace engine
