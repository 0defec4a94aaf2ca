/*
 * Plays small state machines written in JSON through AnimatorSystem::Tick and checks which state,
 * normalized time, events and pose come out. NewAnimator builds an object with an event log and an
 * animator, a test sets parameters or calls Play, Tick advances time, and State, Time and the log
 * are read back. The frame times are chosen so that the expected numbers follow by hand from clip
 * lengths, speeds and exit times. A tick reaches whatever animators are enabled, so loops that
 * build a new animator per case destroy it before the next one.
 */
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace animator_test {

// Records the animation events its object receives.
class EventLog : public Component {
public:
    std::vector<std::string> names;
    // Stores a copy, as the view need not stay valid after the call.
    void OnAnimationEvent(std::string_view name) override { names.emplace_back(name); }
};

// Lengths are in seconds, but event and exit times are fractions of the clip: OnAttack at 0.4 of a
// 0.5 s clip fires 0.2 s in. Run lists its events out of time order, yet the tests expect
// StepStart before Step. Changing a length, event time or duration here shifts numbers in many
// tests below.
constexpr const char* kSoldier = R"({
  "parameters": [
    {"name": "Run", "type": "trigger"}, {"name": "Idle", "type": "trigger"},
    {"name": "Attack", "type": "trigger"}, {"name": "Die", "type": "trigger"},
    {"name": "AtkSpeed", "type": "float", "default": 1},
    {"name": "BossDie", "type": "bool"}, {"name": "Level", "type": "int", "default": 0}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Run", "length": 0.5, "loop": true,
     "events": [{"time": 0.5, "name": "Step"}, {"time": 0, "name": "StepStart"}]},
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Attack", "length": 0.5, "speedParameter": "AtkSpeed",
     "events": [{"time": 0.4, "name": "OnAttack"}]},
    {"name": "Die", "length": 2},
    {"name": "Win", "length": 1, "loop": true, "rootVelocity": [0, 0, 2]}
  ],
  "transitions": [
    {"from": "*", "to": "Die", "trigger": "Die", "canTransitionToSelf": false},
    {"from": "Idle", "to": "Run", "trigger": "Run", "duration": 0.25},
    {"from": "Run", "to": "Idle", "trigger": "Idle"},
    {"from": "Idle", "to": "Attack", "trigger": "Attack"},
    {"from": "Attack", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Win", "conditions": [
      {"parameter": "BossDie", "mode": "if"},
      {"parameter": "Level", "mode": "greater", "value": 2}]}
  ]
})";

// Malformed JSON makes parse throw, so the check covers text that parses but yields no controller.
// EXPECT_NE does not end the test; the caller then receives null.
std::unique_ptr<AnimatorController> Controller(const char* text) {
    std::string error;
    auto controller = AnimatorController::FromJson(nlohmann::json::parse(text), &error);
    EXPECT_NE(controller, nullptr) << error;
    return controller;
}

class AnimatorTest : public testing::Test {
protected:
    // Points log at the newest object's EventLog, so after two calls the first object's events can
    // no longer be read through it. A null argument selects the soldier controller.
    Animator& NewAnimator(const AnimatorController* c = nullptr) {
        GameObject& object = runtime.CreateGameObject("model");
        log = object.AddComponent<EventLog>();
        Animator* animator = object.AddComponent<Animator>();
        animator->controller = c ? c : soldier.get();
        return *animator;
    }
    static std::string_view State(const Animator& animator) {
        return animator.GetCurrentAnimatorStateInfo().name;
    }
    // Measured in clip lengths and not wrapped: 2 s in the 0.5 s Run clip reads 4.0, the whole
    // part being the finished loops.
    static double Time(const Animator& animator) {
        return animator.GetCurrentAnimatorStateInfo().normalizedTime;
    }
    // Takes no animator, because the system advances the enabled ones together; a second animator
    // in a test moves by the same seconds.
    static void Tick(float seconds, int times = 1) {
        for (int i = 0; i < times; ++i) {
            AnimatorSystem::Tick(seconds);
        }
    }

    // Has to stay declared before runtime, since members are destroyed in reverse order.
    std::unique_ptr<AnimatorController> soldier = Controller(kSoldier);  // outlives the animators
    Runtime runtime;
    EventLog* log = nullptr;
};

// No tick runs here: the default state can be read as soon as the controller is assigned. A name
// matches bare or with its layer prefix, and an empty name matches nothing.
TEST_F(AnimatorTest, StartsInTheDefaultStateAndMatchesItsName) {
    const Animator& animator = NewAnimator();
    const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_FALSE(info.IsName("Run"));
    EXPECT_FALSE(info.IsName(""));
    EXPECT_EQ(info.normalizedTime, 0.0);
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 1.f);
}

// Taking the transition costs no time, so 0.1 s of the 0.5 s clip gives 0.2.
TEST_F(AnimatorTest, TriggerTakesTheTransitionAndIsConsumed) {
    Animator& animator = NewAnimator();
    animator.SetTrigger("Run");
    Tick(0.1f);
    EXPECT_EQ(State(animator), "Run");
    EXPECT_NEAR(Time(animator), 0.2, 1e-6);  // the whole tick was spent in Run
    animator.SetTrigger("Idle");
    Tick(0.1f);
    EXPECT_EQ(State(animator), "Idle");
    Tick(0.1f);
    EXPECT_EQ(State(animator), "Idle");  // "Run" was consumed: no way back
}

// Run waits through five ticks because the current state has no transition for it. Once Idle is
// set, a single tick goes from Run to Idle and on to Run again, spending both triggers.
TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionUsesIt) {
    Animator& animator = NewAnimator();
    animator.Play("Run");
    animator.SetTrigger("Run");  // no transition out of Run uses it
    Tick(0.1f, 5);
    EXPECT_EQ(State(animator), "Run");
    animator.SetTrigger("Idle");
    Tick(0.1f);
    EXPECT_EQ(State(animator), "Run");  // Idle, then straight back on the waiting "Run"

    animator.SetTrigger("Idle");
    animator.ResetTrigger("Run");
    Tick(0.1f);
    EXPECT_EQ(State(animator), "Idle");
    Tick(0.1f);
    EXPECT_EQ(State(animator), "Idle");
}

TEST_F(AnimatorTest, ExitTimeEndsAStateWhenItsClipEndsAndCarriesTheRest) {
    Animator& animator = NewAnimator();
    animator.SetTrigger("Attack");
    Tick(0.2f);
    EXPECT_EQ(State(animator), "Attack");
    EXPECT_NEAR(Time(animator), 0.4, 1e-6);
    Tick(0.2f);
    EXPECT_EQ(State(animator), "Attack");
    // The ticks add up to 0.6 s against a 0.5 s clip, and the 0.1 s left over becomes Idle's time.
    // Dropping it would make the timing depend on the frame rate.
    Tick(0.2f);  // the clip ends 0.1 s into this tick
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_NEAR(Time(animator), 0.1, 1e-5);

    animator.SetTrigger("Attack");
    Tick(1.25f);  // one long frame: the whole attack and 0.75 s of idle
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_NEAR(Time(animator), 0.75, 1e-5);
}

// Thirty frames of 1/60 s make up the 0.5 s clip, but 1/60 has no exact binary form. Rounding in
// the sum must not push the exit to frame 31.
TEST_F(AnimatorTest, ExitTimeIsReachedOnTheFrameTheClipEndsAt60Fps) {
    Animator& animator = NewAnimator();
    animator.SetTrigger("Attack");
    Tick(1.f / 60.f, 29);
    EXPECT_EQ(State(animator), "Attack");
    Tick(1.f / 60.f);
    EXPECT_EQ(State(animator), "Idle");
}

TEST_F(AnimatorTest, ConditionsMustAllHold) {
    Animator& animator = NewAnimator();
    // The first two rows fail one condition each. The greater mode is strict, so Level 2 is
    // refused and 3 passes.
    const struct {
        bool bossDie;
        int level;
        const char* state;
    } kCases[] = {{false, 5, "Idle"}, {true, 2, "Idle"}, {true, 3, "Win"}};
    for (const auto& c : kCases) {
        animator.Play("Idle");
        animator.SetBool("BossDie", c.bossDie);
        animator.SetInteger("Level", c.level);
        Tick(0.05f);
        EXPECT_EQ(State(animator), c.state) << c.bossDie << " " << c.level;
    }
    // Unlike a trigger, a bool or an int keeps its value after a transition has used it.
    EXPECT_TRUE(animator.GetBool("BossDie"));
    EXPECT_EQ(animator.GetInteger("Level"), 3);
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndMayRefuseSelf) {
    Animator& animator = NewAnimator();
    // With both triggers set, Idle could go to Run or to Die, and the any-state transition has to
    // win.
    animator.SetTrigger("Run");
    animator.SetTrigger("Die");
    Tick(0.1f);
    EXPECT_EQ(State(animator), "Die");
    Tick(0.5f);
    // Die may not transition to itself, so its time runs on: 0.1 + 0.5 + 0.1 = 0.7 s of a 2 s clip
    // is 0.35. A restart would read 0.05.
    animator.SetTrigger("Die");
    Tick(0.1f);
    EXPECT_EQ(State(animator), "Die");
    EXPECT_NEAR(Time(animator), 0.35, 1e-5);  // not restarted
}

TEST_F(AnimatorTest, SpeedParameterAndAnimatorSpeedScaleTime) {
    Animator& animator = NewAnimator();
    // Both factors multiply the frame time. At AtkSpeed 2, 0.1 s covers 0.4 of the 0.5 s clip;
    // with the animator's speed at 0.5 as well, the next 0.1 s adds 0.2.
    animator.SetFloat("AtkSpeed", 2.f);
    EXPECT_FLOAT_EQ(animator.GetFloat("AtkSpeed"), 2.f);
    animator.SetTrigger("Attack");
    Tick(0.1f);
    EXPECT_NEAR(Time(animator), 0.4, 1e-6);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().speedMultiplier, 2.f);
    animator.speed = 0.5f;
    Tick(0.1f);
    EXPECT_NEAR(Time(animator), 0.6, 1e-6);
    animator.speed = 0.f;
    Tick(1.f);
    EXPECT_NEAR(Time(animator), 0.6, 1e-6);
    // A negative animator speed holds the time like zero does, rather than playing backwards.
    animator.speed = -1.f;
    Tick(1.f);
    EXPECT_NEAR(Time(animator), 0.6, 1e-6);
    animator.speed = 1.f;
    animator.SetFloat("AtkSpeed", -3.f);  // a negative multiplier holds the state still
    // At normal speed this second would carry Attack past its exit time and into Idle.
    Tick(1.f);
    EXPECT_EQ(State(animator), "Attack");
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerCrossingWhateverTheFrameLength) {
    const std::vector<std::string> expected = {"StepStart", "Step", "StepStart", "Step",
                                               "StepStart", "Step", "StepStart", "Step"};
    // 1.9 s of a 0.5 s clip crosses the events at 0 and 0.5 four times each. With 19 frames a tick
    // covers 0.2 of the clip, so the fifth ends at the loop seam, where StepStart must be neither
    // lost nor doubled.
    for (const int frames : {1, 3, 19, 190}) {
        SCOPED_TRACE(frames);
        Animator& animator = NewAnimator();
        animator.Play("Run");
        Tick(1.9f / static_cast<float>(frames), frames);  // 3.8 loops
        EXPECT_EQ(log->names, expected);
        EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().loopCount(), 3);
        runtime.DestroyImmediate(&animator.gameObject());
    }
}

TEST_F(AnimatorTest, AnEventExactlyAtATicksEndFiresInThatTick) {
    Animator& animator = NewAnimator();
    animator.Play("Run");
    // A tick covers the times after its start up to and including its end, and the first one also
    // counts the moment of entry. So index 1 (0.25 to 0.5) fires Step, index 2 must not repeat it,
    // and index 3, ending on 1.0, already fires the next loop's StepStart.
    const std::vector<std::vector<std::string>> afterEachTick = {
        {"StepStart"},
        {"StepStart", "Step"},
        {"StepStart", "Step"},
        {"StepStart", "Step", "StepStart"},
        {"StepStart", "Step", "StepStart"},
        {"StepStart", "Step", "StepStart", "Step"},
    };
    for (std::size_t tick = 0; tick < afterEachTick.size(); ++tick) {
        SCOPED_TRACE(tick);
        Tick(0.125f);  // a quarter of the clip, exact in binary: ticks end on 0.5, 1, 1.5
        EXPECT_EQ(log->names, afterEachTick[tick]);
    }
}

TEST_F(AnimatorTest, AFrameTimeThatIsNotAFiniteTimeFromZeroPlaysNothing) {
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity(), -0.1f}) {
        SCOPED_TRACE(bad);
        Animator& animator = NewAnimator();
        animator.Play("Run");
        Tick(0.05f);  // 0.1 of the clip
        // A NaN added to the stored time would stay NaN through later sums, and a negative step
        // would rewind the clip. The tick is ignored whole, so the next 0.2 s adds 0.4 to the 0.1
        // reached before.
        Tick(bad);
        EXPECT_EQ(State(animator), "Run");
        EXPECT_NEAR(Time(animator), 0.1, 1e-6);
        EXPECT_EQ(log->names, (std::vector<std::string>{"StepStart"}));
        Tick(0.2f);  // on as before, through the step at 0.5
        EXPECT_NEAR(Time(animator), 0.5, 1e-6);
        EXPECT_EQ(log->names, (std::vector<std::string>{"StepStart", "Step"}));
        runtime.DestroyImmediate(&animator.gameObject());
    }
}

// A state entered after ticks in which no instant transition held looks at its own at once.
TEST_F(AnimatorTest, AStateEnteredAfterQuietTicksTakesItsOwnInstantTransition) {
    const struct {
        const char* how;
        float tickAfter;
        bool play;
    } cases[] = {
        {"played", 0.01f, true},
        {"through an exit time, in the same tick", 0.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Animator& animator = NewAnimator();
        animator.Play("Attack");
        animator.SetBool("BossDie", true);
        animator.SetInteger("Level", 3);  // Idle -> Win holds; nothing leaves Attack yet
        // Leaves Attack 0.03 s in. In the exit-time case the 0.5 s tick reaches the clip's end
        // after 0.47 s, enters Idle and must go on to Win with 0.03 s to spare.
        Tick(0.01f, 3);
        ASSERT_EQ(State(animator), "Attack");
        if (c.play) {
            animator.Play("Idle");
        }
        Tick(c.tickAfter);
        EXPECT_EQ(State(animator), "Win");
        runtime.DestroyImmediate(&animator.gameObject());
    }
}

TEST_F(AnimatorTest, EventsOfAStateThatDoesNotLoopFireOnceAcrossStates) {
    Animator& animator = NewAnimator();
    animator.SetTrigger("Attack");
    // The event comes 0.2 s in and the exit at 0.5 s; the other 2.5 s pass in Idle.
    Tick(3.f);  // idle -> attack (event at 0.4) -> idle
    EXPECT_EQ(log->names, (std::vector<std::string>{"OnAttack"}));
    animator.SetTrigger("Attack");
    // Reaches 0.3 of the clip, short of the event at 0.4; the following tick crosses it on the way
    // to 0.6.
    Tick(0.15f);
    EXPECT_EQ(log->names, (std::vector<std::string>{"OnAttack"}));
    Tick(0.15f);
    EXPECT_EQ(log->names, (std::vector<std::string>{"OnAttack", "OnAttack"}));
}

TEST_F(AnimatorTest, EventsReachEveryEnabledComponentOfTheObject) {
    Animator& animator = NewAnimator();
    EventLog* second = animator.gameObject().AddComponent<EventLog>();
    EventLog* disabled = animator.gameObject().AddComponent<EventLog>();
    disabled->SetEnabled(false);
    animator.Play("Run");
    // 0.3 s is 0.6 of the Run clip, enough to pass both of its events.
    Tick(0.3f);
    EXPECT_EQ(log->names, (std::vector<std::string>{"StepStart", "Step"}));
    EXPECT_EQ(second->names, log->names);
    EXPECT_TRUE(disabled->names.empty());
}

// Runs a reaction to the first event it sees.
class Reactor : public Component {
public:
    enum class Reaction { kDestroy, kDisable, kPlay };
    Reaction reaction = Reaction::kDestroy;
    int events = 0;
    void OnAnimationEvent(std::string_view) override {
        // Counts before returning, so events delivered after the reaction still show in the test's
        // check.
        if (++events > 1) {
            return;
        }
        switch (reaction) {
            case Reaction::kDestroy:
                // Destroys the very animator whose tick is calling this handler, so that tick must
                // notice the loss when control returns.
                runtime().DestroyImmediate(gameObject().GetComponent<Animator>());
                break;
            case Reaction::kDisable:
                gameObject().GetComponent<Animator>()->SetEnabled(false);
                break;
            case Reaction::kPlay:
                gameObject().GetComponent<Animator>()->Play("Idle");
                break;
        }
    }
};

TEST_F(AnimatorTest, HandlersMayDestroyDisableOrReplayMidTick) {
    for (const auto reaction :
         {Reactor::Reaction::kDestroy, Reactor::Reaction::kDisable, Reactor::Reaction::kPlay}) {
        Animator& animator = NewAnimator();
        Reactor* reactor = animator.gameObject().AddComponent<Reactor>();
        reactor->reaction = reaction;
        // Shares the tick with the first animator, to show that removing or resetting that one
        // does not disturb the others.
        Animator& bystander = NewAnimator();
        // Taken beforehand because the animator reference dangles after kDestroy, whereas the Ref
        // turns null.
        const Ref<Animator> handle(&animator);
        animator.Play("Run");
        bystander.Play("Run");
        // Left alone, the reactor would get nine events from this tick, those at 0, 0.5 and so on
        // up to 4.0.
        Tick(2.f);
        EXPECT_EQ(Time(bystander), 4.0);
        EXPECT_EQ(reactor->events, 1);  // the rest of that window was dropped
        if (reaction == Reactor::Reaction::kDestroy) {
            EXPECT_EQ(handle, nullptr);
        } else {
            // kDisable arrives here through the reset to the default state, kPlay through its own
            // call.
            EXPECT_EQ(State(animator), "Idle");
        }
        Tick(0.1f);
        // Goes through the reactor, since the animator may no longer exist.
        runtime.DestroyImmediate(&reactor->gameObject());
        runtime.DestroyImmediate(&bystander.gameObject());
    }
}

TEST_F(AnimatorTest, DisablingReturnsToTheDefaultStateAndParameters) {
    Animator& animator = NewAnimator();
    animator.SetFloat("AtkSpeed", 3.f);
    animator.SetTrigger("Run");
    Tick(0.1f);
    animator.SetTrigger("Die");
    // Deactivating the object disables its animator, which drops the current state, the AtkSpeed
    // of 3 and the unused trigger together.
    animator.gameObject().SetActive(false);
    Tick(1.f);  // not ticked while inactive
    EXPECT_EQ(AnimatorSystem::enabledAnimators(), 0u);
    animator.gameObject().SetActive(true);
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_FLOAT_EQ(animator.GetFloat("AtkSpeed"), 1.f);
    Tick(0.1f);
    EXPECT_EQ(State(animator), "Idle");  // the pending "Die" went with the reset
}

TEST_F(AnimatorTest, ParametersSetBeforeEnableSurviveEnabling) {
    GameObject& object = runtime.CreateGameObject("pooled");
    // The object is inactive before the component is added, so the animator gets its controller
    // and trigger before it is first enabled. Enabling must keep them, although disabling clears
    // them.
    object.SetActive(false);
    Animator* animator = object.AddComponent<Animator>();
    animator->controller = soldier.get();
    animator->SetTrigger("Run");
    object.SetActive(true);
    Tick(0.1f);
    EXPECT_EQ(State(*animator), "Run");
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndRefusesUnknownOnes) {
    Animator& animator = NewAnimator();
    // Entry at 0.5 falls on the Step event, so the next tick fires it while moving from 0.5 to
    // 0.52. StepStart at 0 lies before the entry and stays silent.
    EXPECT_TRUE(animator.Play("Run", 0.5f));
    EXPECT_EQ(State(animator), "Run");
    EXPECT_EQ(Time(animator), 0.5);
    Tick(0.01f);
    EXPECT_EQ(log->names, (std::vector<std::string>{"Step"}));  // the entry moment counts
    // An unknown name returns false and leaves the current state running.
    EXPECT_FALSE(animator.Play("Fly"));
    EXPECT_EQ(State(animator), "Run");
    EXPECT_TRUE(animator.Play("Base Layer.Idle"));
    EXPECT_EQ(State(animator), "Idle");
}

TEST_F(AnimatorTest, RebindResetsStateAndParameters) {
    Animator& animator = NewAnimator();
    animator.SetInteger("Level", 7);
    animator.Play("Win", 0.5f);
    // Takes effect without a tick, and puts Level back from 7 to its default of 0.
    animator.Rebind();
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_EQ(Time(animator), 0.0);
    EXPECT_EQ(animator.GetInteger("Level"), 0);
}

// A setter acts when both name and type match. SetBool on the trigger Run must not start the Idle
// to Run transition, and reading an unknown bool gives false.
TEST_F(AnimatorTest, UnknownOrMistypedParametersAreIgnored) {
    Animator& animator = NewAnimator();
    animator.SetTrigger("Fly");
    animator.SetBool("Run", true);    // a trigger, not a bool
    animator.SetFloat("Level", 9.f);  // an int
    animator.SetInteger("AtkSpeed", 2);
    Tick(0.1f);
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_FALSE(animator.GetBool("Fly"));
    EXPECT_EQ(animator.GetInteger("Level"), 0);
    EXPECT_FLOAT_EQ(animator.GetFloat("AtkSpeed"), 1.f);
}

// With no controller there is no state to report: the info has an empty name and the pose a null
// state.
TEST_F(AnimatorTest, WithoutAControllerNothingHappens) {
    GameObject& object = runtime.CreateGameObject("bare");
    Animator* animator = object.AddComponent<Animator>();
    animator->SetTrigger("Run");
    EXPECT_FALSE(animator->Play("Run"));
    Tick(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().name.empty());
    EXPECT_EQ(animator->pose().state, nullptr);
}

TEST_F(AnimatorTest, AssigningAnotherControllerRebinds) {
    // Gives no defaultState, so the animator begins in Spin, its one state.
    const auto other = Controller(R"({"states": [{"name": "Spin", "length": 2, "loop": true}]})");
    Animator& animator = NewAnimator();
    animator.Play("Run", 0.3f);
    animator.controller = other.get();
    // The new controller counts before the next tick, and the 0.3 reached in Run is not carried
    // over: 0.5 s of a 2 s clip is 0.25.
    EXPECT_EQ(State(animator), "Spin");
    Tick(0.5f);
    EXPECT_NEAR(Time(animator), 0.25, 1e-6);
}

TEST_F(AnimatorTest, RootMotionMovesOnlyWhenApplied) {
    Animator& animator = NewAnimator();
    animator.transform().SetEulerAngles({0.f, 90.f, 0.f});  // local +Z is world +X
    animator.Play("Win");
    Tick(0.5f);
    EXPECT_EQ(animator.transform().position(), glm::vec3(0.f));
    animator.applyRootMotion = true;
    // At 2 units per second, 0.5 s moves it 1 unit. The earlier tick's motion is not made up for;
    // that would give 2.
    Tick(0.5f);
    const glm::vec3 moved = animator.transform().position();
    EXPECT_NEAR(moved.x, 1.f, 1e-5f);
    EXPECT_NEAR(moved.z, 0.f, 1e-5f);
}

TEST_F(AnimatorTest, PoseCrossFadesOverTheTransitionDuration) {
    Animator& animator = NewAnimator();
    animator.Play("Idle", 0.25f);
    animator.SetTrigger("Run");
    Tick(0.1f);
    EXPECT_TRUE(animator.IsInTransition());
    AnimatorPose pose = animator.pose();
    ASSERT_NE(pose.previous, nullptr);
    EXPECT_EQ(pose.state->name, "Run");
    EXPECT_EQ(pose.previous->name, "Idle");
    EXPECT_NEAR(pose.clipTime, 0.1f, 1e-6f);
    EXPECT_NEAR(pose.previousClipTime, 0.25f, 1e-6f);
    // The fade does not advance in the tick that starts it: Run is already 0.1 s in, while Idle
    // still stands at 0.25 s.
    EXPECT_FLOAT_EQ(pose.weight, 0.f);
    Tick(0.1f);
    pose = animator.pose();
    // 0.1 s of the 0.25 s fade gives 0.4, and the outgoing clip keeps playing meanwhile.
    EXPECT_NEAR(pose.weight, 0.4f, 1e-6f);
    EXPECT_NEAR(pose.previousClipTime, 0.35f, 1e-6f);
    // Brings the fade to 0.3 s, past its 0.25 s, so the previous state is let go.
    Tick(0.2f);
    EXPECT_FALSE(animator.IsInTransition());
    pose = animator.pose();
    EXPECT_EQ(pose.previous, nullptr);
    EXPECT_FLOAT_EQ(pose.weight, 1.f);
    EXPECT_NEAR(pose.clipTime, 0.4f, 1e-5f);  // 0.4 s into the 0.5 s loop
}

// Names no default state; the tests start in Spin, the first one listed. Both transitions pair an
// exit time with a condition, one from a looping state and one from a state that does not loop.
constexpr const char* kExitTimes = R"({
  "parameters": [{"name": "Go", "type": "bool"}],
  "states": [
    {"name": "Spin", "length": 1, "loop": true},
    {"name": "Fall", "length": 1},
    {"name": "Done", "length": 1, "loop": true}
  ],
  "transitions": [
    {"from": "Spin", "to": "Done", "exitTime": 0.5,
     "conditions": [{"parameter": "Go", "mode": "if"}]},
    {"from": "Fall", "to": "Done", "exitTime": 1,
     "conditions": [{"parameter": "Go", "mode": "if"}]}
  ]
})";

TEST_F(AnimatorTest, ALoopingStateLeavesOnlyAtItsExitTimeEachLoop) {
    const auto controller = Controller(kExitTimes);
    Animator& animator = NewAnimator(controller.get());
    // A looping state can leave only as it passes the exit time. Having missed 0.5, it must wait
    // for 1.5 even though Go holds from 0.7 on.
    Tick(0.7f);  // passed 0.5 with Go false
    animator.SetBool("Go", true);
    Tick(0.7f);
    EXPECT_EQ(State(animator), "Spin");  // 1.4: before the next 0.5
    Tick(0.2f);
    EXPECT_EQ(State(animator), "Done");  // left at 1.5, 0.1 s ago
    EXPECT_NEAR(Time(animator), 0.1, 1e-5);
}

TEST_F(AnimatorTest, AStateThatDoesNotLoopLeavesAsSoonAsConditionsHoldAfterItsExitTime) {
    const auto controller = Controller(kExitTimes);
    Animator& animator = NewAnimator(controller.get());
    animator.Play("Fall");
    // Without a loop the exit time is passed once and then stays satisfied, so from here the
    // condition alone decides. Done therefore gets the whole of the next 0.1 s tick.
    Tick(2.f);
    EXPECT_EQ(State(animator), "Fall");
    EXPECT_NEAR(Time(animator), 2.0, 1e-6);  // keeps counting past the clip's end
    animator.SetBool("Go", true);
    Tick(0.1f);
    EXPECT_EQ(State(animator), "Done");
    EXPECT_NEAR(Time(animator), 0.1, 1e-5);
}

TEST_F(AnimatorTest, AnAnyStateTransitionThatAlwaysHoldsIsBoundedPerTick) {
    // The transition holds again as soon as it is taken, so following it until none holds would
    // never end. The tick must give up at some point, still play its 0.25 s, and fire Begin once
    // rather than per restart.
    const auto controller = Controller(R"({
      "parameters": [{"name": "On", "type": "bool", "default": true}],
      "states": [{"name": "A", "length": 1, "events": [{"time": 0, "name": "Begin"}]}],
      "transitions": [{"from": "*", "to": "A",
                       "conditions": [{"parameter": "On", "mode": "if"}]}]
    })");
    Animator& animator = NewAnimator(controller.get());
    Tick(0.25f);
    EXPECT_EQ(State(animator), "A");
    EXPECT_NEAR(Time(animator), 0.25, 1e-6);  // restarted each time, then the tick played out
    EXPECT_EQ(log->names.size(), 1u);
}

TEST_F(AnimatorTest, AnimatorsEnabledDuringATickStartAtTheNext) {
    class Spawner : public Component {
    public:
        const AnimatorController* controller = nullptr;
        Animator* spawned = nullptr;
        void OnAnimationEvent(std::string_view) override {
            // Limits the spawning to one animator, however many events arrive.
            if (!spawned) {
                spawned = runtime().CreateGameObject("late").AddComponent<Animator>();
                spawned->controller = controller;
                spawned->Play("Run");
            }
        }
    };
    Animator& animator = NewAnimator();
    Spawner* spawner = animator.gameObject().AddComponent<Spawner>();
    spawner->controller = soldier.get();
    animator.Play("Run");
    Tick(0.1f);
    ASSERT_NE(spawner->spawned, nullptr);
    // It was already in Run during that tick; had the tick included it, this would read 0.2.
    EXPECT_EQ(Time(*spawner->spawned), 0.0);
    Tick(0.1f);
    EXPECT_NEAR(Time(*spawner->spawned), 0.2, 1e-6);
    EXPECT_EQ(AnimatorSystem::enabledAnimators(), 2u);
}

}  // namespace animator_test
}  // namespace engine
