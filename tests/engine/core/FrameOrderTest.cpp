/*
 * Runs a Runtime one frame at a time with chosen frame lengths and checks what ran, in which
 * order, and what the clocks read. Recorder writes its callbacks to the global gOrder, while
 * FixedCounter counts its fixed steps, so order and amount are tested apart. The scene test plugs
 * in a source of its own and has a component ask for a scene from inside Update.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/tween/Coroutine.h"
#include "engine/tween/Timers.h"

namespace engine {
namespace frame_order_test {

std::vector<std::string> gOrder;

class Recorder : public Component {
public:
    // The timer has no delay, yet it fires only after Update of the same frame. The coroutine runs
    // at once up to its co_await, so CoroutineBegin is logged ahead of Update and the rest waits
    // for the next frame.
    void Start() override {
        gOrder.push_back("Start");
        runtime().timers().Attach(*this, 0.f, [] { gOrder.push_back("Timer"); });
        StartCoroutine(*this, Routine());
    }
    void FixedUpdate() override { gOrder.push_back("FixedUpdate"); }
    void Update() override { gOrder.push_back("Update"); }
    void LateUpdate() override { gOrder.push_back("LateUpdate"); }
    void OnDestroy() override { gOrder.push_back("OnDestroy"); }

private:
    Coroutine Routine() {
        gOrder.push_back("CoroutineBegin");
        co_await NextFrame{};
        gOrder.push_back("Coroutine");
    }
};

TEST(FrameOrderTest, PhasesRunInTheDocumentedOrder) {
    gOrder.clear();
    Runtime runtime;
    runtime.SetRenderStep([] { gOrder.push_back("Render"); });
    GameObject& object = runtime.CreateGameObject("a");
    object.AddComponent<Recorder>();
    runtime.Frame(0.f);
    EXPECT_EQ(gOrder, (std::vector<std::string>{"Start", "CoroutineBegin", "Update", "Timer",
                                                "LateUpdate", "Render"}));
    gOrder.clear();
    // Destroying the object before the frame does not keep it out of that frame: it still gets all
    // phases, and OnDestroy comes after Render. The 0.02 s make exactly one fixed step, where the
    // zero-length frame above made none.
    runtime.Destroy(&object);
    runtime.Frame(0.02f);
    EXPECT_EQ(gOrder, (std::vector<std::string>{"FixedUpdate", "Update", "Coroutine", "LateUpdate",
                                                "Render", "OnDestroy"}));
}

class FixedCounter : public Component {
public:
    int steps = 0;
    float seenDelta = 0.f;
    void FixedUpdate() override {
        ++steps;
        // Inside a fixed step deltaTime gives the step's 0.02 s, not the length of the frame.
        seenDelta = Time::deltaTime();
    }
};

struct FixedCase {
    float frame;
    float scale;
    int frames;
    int expectedSteps;
};

class FixedStepTest : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedStepTest, AccumulatesScaledTimeInFixedSteps) {
    const FixedCase c = GetParam();
    Runtime runtime;
    auto* counter = runtime.CreateGameObject("a").AddComponent<FixedCounter>();
    // A component gets no fixed step in the frame that starts it, so without this frame the case
    // of a single 1 s frame would count 0 steps, not 16.
    runtime.Frame(0.f);  // Start
    Time::SetTimeScale(c.scale);
    for (int i = 0; i < c.frames; ++i) {
        runtime.Frame(c.frame);
    }
    EXPECT_EQ(counter->steps, c.expectedSteps);
    if (c.expectedSteps > 0) {
        EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f);
    }
}

// The expected count is the number of whole 0.02 s steps in the scaled time, and the rest is
// carried over: 0.5 s gives 25, 1/3 s gives 16 with about 0.013 s left, and three frames of 0.01 s
// give 1 with 0.01 s left.
INSTANTIATE_TEST_SUITE_P(Cases, FixedStepTest,
                         testing::Values(FixedCase{1.f / 60.f, 1.f, 60,
                                                   50},                      // one second at 60 fps
                                         FixedCase{1.f / 60.f, 0.f, 60, 0},  // paused: no steps
                                         FixedCase{1.f / 60.f, 0.5f, 60, 25},
                                         FixedCase{1.f, 1.f, 1, 16},  // clamped to 1/3 s
                                         FixedCase{0.01f, 1.f, 3, 1}));

TEST(FrameOrderTest, TimeScaleAndClampShapeTheClock) {
    Runtime runtime;
    runtime.Frame(1.f);
    EXPECT_FLOAT_EQ(runtime.time().unscaledDeltaTime, 1.f / 3.f);
    // A scale of 0 holds the scaled clock at 1/3 s, while the unscaled one goes on by 0.1 s and
    // the frame is still counted.
    Time::SetTimeScale(0.f);
    runtime.Frame(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    EXPECT_NEAR(Time::unscaledTime(), 1.f / 3.f + 0.1f, 1e-6);
    EXPECT_NEAR(Time::time(), 1.f / 3.f, 1e-6);
    EXPECT_EQ(Time::frameCount(), 2);
}

// A frame time or time scale that is not a finite number, as a broken clock or a bad setting
// may give, passes no time; the clocks, the fixed steps and the frames after it stay as they were.
TEST(FrameOrderTest, AFrameTimeOrTimeScaleThatIsNotFinitePassesNoTime) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Bad {
        float frame;
        float scale;
        bool realTimePasses;
    };
    // With a bad scale the frame length itself is good, so the unscaled clock still moves from 0.1
    // to 0.2 s; with a bad length neither clock moves.
    for (const Bad bad : {Bad{nan, 1.f, false}, Bad{inf, 1.f, false}, Bad{-inf, 1.f, false},
                          Bad{0.1f, nan, true}, Bad{0.1f, inf, true}}) {
        SCOPED_TRACE(testing::Message() << bad.frame << " at scale " << bad.scale);
        Runtime runtime;
        auto* counter = runtime.CreateGameObject("a").AddComponent<FixedCounter>();
        runtime.Frame(0.f);  // Start
        runtime.Frame(0.1f);
        const int steps = counter->steps;
        Time::SetTimeScale(bad.scale);
        runtime.Frame(bad.frame);
        EXPECT_EQ(Time::deltaTime(), 0.f);
        EXPECT_NEAR(Time::time(), 0.1, 1e-6);
        EXPECT_NEAR(Time::unscaledTime(), bad.realTimePasses ? 0.2 : 0.1, 1e-6);
        EXPECT_EQ(counter->steps, steps);
        Time::SetTimeScale(1.f);
        // Ten good frames add 1 s, which is 50 steps; a NaN left in the accumulated time would
        // spoil that count.
        for (int i = 0; i < 10; ++i) {
            runtime.Frame(0.1f);
        }
        EXPECT_NEAR(Time::time(), 1.1, 1e-5);
        EXPECT_EQ(counter->steps, steps + 50);
    }
}

// Scenes are built by a source; this one makes one object per scene named after it.
class FakeSceneSource : public SceneSource {
public:
    bool Exists(const std::string& name) const override { return name != "Missing"; }
    bool Build(const std::string& name) override {
        Runtime::Current().CreateGameObject(name + "-object");
        ++builds;
        return true;
    }
    int builds = 0;
};

// Asks for a scene once, from inside a frame.
class SceneRequester : public Component {
public:
    std::string scene;
    void Update() override {
        if (!scene.empty()) {
            runtime().LoadSceneAsync(scene);
            // The empty name marks the request as made, so later Updates ask for nothing.
            scene.clear();
        }
    }
};

TEST(SceneTest, AsyncLoadCompletesAtEndOfNextFrameKeepingPersistentObjects) {
    Runtime runtime;
    auto source = std::make_unique<FakeSceneSource>();
    // The source is handed to the runtime below, so the test keeps a plain pointer to read builds,
    // valid only while the runtime holds the source.
    FakeSceneSource* fake = source.get();
    runtime.SetSceneSource(std::move(source));
    const Ref<GameObject> old(&runtime.CreateGameObject("old"));
    GameObject& keeper = runtime.CreateGameObject("keeper");
    GameObject& keptChild = runtime.CreateGameObject("child", &keeper.transform());
    runtime.DontDestroyOnLoad(keptChild);  // moves the whole root
    EXPECT_TRUE(keeper.scene()->persistent());

    EXPECT_FALSE(runtime.inSceneLoad());
    runtime.CreateGameObject("requester").AddComponent<SceneRequester>()->scene = "Play";
    runtime.Frame(0.f);  // the frame that asked: nothing yet
    EXPECT_TRUE(runtime.isLoadingScene());
    EXPECT_TRUE(runtime.inSceneLoad());
    EXPECT_TRUE(old);
    EXPECT_EQ(fake->builds, 0);
    runtime.Frame(0.f);
    // Built; the next frame wakes and starts its objects, and is still part of the load.
    EXPECT_FALSE(runtime.isLoadingScene());
    EXPECT_TRUE(runtime.inSceneLoad());
    // The old scene's objects are gone, while the child kept through its root is still found
    // below.
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(fake->builds, 1);
    EXPECT_EQ(runtime.activeScene().name(), "Play");
    EXPECT_NE(runtime.FindGameObject("Play-object"), nullptr);
    EXPECT_NE(runtime.FindGameObject("child"), nullptr);
    runtime.Frame(0.f);
    EXPECT_FALSE(runtime.inSceneLoad());

    EXPECT_FALSE(runtime.LoadSceneAsync("Missing"));
    EXPECT_FALSE(runtime.isLoadingScene());
    EXPECT_FALSE(runtime.inSceneLoad());
}

}  // namespace frame_order_test
}  // namespace engine
