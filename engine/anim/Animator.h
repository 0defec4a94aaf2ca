#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

// Where an animator is in its current state.
struct AnimatorStateInfo {
    std::string_view name;        // empty without a controller
    double normalizedTime = 0.0;  // whole part = completed loops; keeps growing past 1 unlooped
    float length = 0.f;           // clip seconds at speed 1
    float speed = 1.f;            // the state's own speed
    float speedMultiplier = 1.f;  // its speed parameter's value (1 without one)
    bool loop = false;

    bool IsName(std::string_view stateName) const;
    int loopCount() const { return static_cast<int>(normalizedTime); }
};

// What the renderer needs to pose a model: the state and the point of its clip, plus the state
// being faded out while a transition with a duration blends.
struct AnimatorPose {
    const AnimatorState* state = nullptr;
    float clipTime = 0.f;  // seconds into the clip, 0..length
    const AnimatorState* previous = nullptr;
    float previousClipTime = 0.f;
    float weight = 1.f;  // of state; previous has 1 - weight
};

// Plays an AnimatorController: parameters, the current state and its time, transitions and
// animation events. AnimatorSystem::Tick advances every enabled animator once per frame.
//
// Rules, as in the familiar engines:
// - A trigger stays set until a transition that uses it is taken (or ResetTrigger).
// - Transitions out of any state are checked before those of the current state, each in order.
//   A transition without an exit time is taken as soon as its trigger and conditions hold.
//   One with an exit time is taken when its conditions hold as the state's normalized time
//   reaches it: in a looping state at exitTime + k for every whole k, in a state that does not
//   loop at any moment once exitTime has passed.
// - Time left over after a transition carries into the next state, so a long frame plays
//   through several states; at most kMaxTransitionsPerTick transitions are taken per tick.
// - The logical state changes at once; a transition's duration is a cross-fade for the renderer.
// - Events fire in time order, each time the state's time passes theirs (every loop of a looping
//   state, once otherwise), including the moment the state is entered, by calling
//   OnAnimationEvent(name) on every enabled component of the animator's object.
// - Disabling the animator (or its object) returns it to the default state with default
//   parameters.
class Animator final : public Component {
public:
    static constexpr int kMaxTransitionsPerTick = 8;

    ~Animator() override;

    const AnimatorController* controller = nullptr;  // must outlive the animator; a new one rebinds
    float speed = 1.f;                               // negative plays nothing
    bool applyRootMotion = false;  // move the object by its states' root velocities

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    // The value, or the default of the type when there is no such parameter (logged once).
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // Jumps to the state at that normalized time; false (logged) for an unknown state.
    bool Play(std::string_view stateName, float normalizedTime = 0.f);
    // Back to the default state at time 0 with every parameter at its default.
    void Rebind();

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    bool IsInTransition() const { return IsBound() && blendFrom_ >= 0; }
    AnimatorPose pose() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    struct Value {
        float number = 0.f;
        int integer = 0;
        bool flag = false;
    };

    // Rebinds when the controller field changed; false without a controller.
    bool Bound() {
        if (controller != bound_) {
            Rebind();
        }
        return bound_ != nullptr;
    }
    // Starts the current state afresh: events at its entry time fire, and what was worked out
    // for the state before is forgotten.
    void Entered();
    // Stores a parameter's value; a change means the instant transitions must be looked at again.
    template <class T>
    void Store(std::size_t index, T Value::*field, T value);
    bool IsBound() const { return controller && controller == bound_; }
    // The parameter's index when it exists with that type; logs once otherwise.
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    // Logs the problem the first time `key` has one.
    void WarnOnce(std::string_view key, std::string_view problem) const;

    // Playback (AnimatorPlayback.cpp).
    void Advance(float deltaTime);
    double StateRate(const AnimatorState& state) const;
    float EffectiveSpeed() const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    const AnimatorTransition* FindInstantTransition() const;
    const AnimatorTransition* FindExitCrossing(double from, double to, double& at) const;
    void Enter(const AnimatorTransition& transition);
    // Fires the events in the window; false when a handler changed the animator's state or
    // disabled or destroyed it.
    bool FireEvents(const AnimatorState& state, double from, double to);
    // The time of the first event after `after`, for a window starting there (infinite if none).
    static double NextEventAfter(const AnimatorState& state, double after);
    void AdvanceBlend(double seconds);                              // while blending
    void MoveRoot(const AnimatorState& state, double clipSeconds);  // with root motion on

    const AnimatorController* bound_ = nullptr;
    std::vector<Value> values_;
    int state_ = -1;
    double normalizedTime_ = 0.0;
    bool freshEntry_ = true;             // events at the entry time have not fired yet
    std::uint32_t entryGeneration_ = 0;  // bumped whenever the state is (re)entered
    // Neither the state nor a parameter changed since no instant transition held, so none
    // can be taken now either.
    bool noInstantTransition_ = false;
    // No event of the state lies in (normalizedTime_, nextEvent_), so a tick ending before
    // nextEvent_ fires none; valid while nextEventKnown_ and not freshEntry_ (a fresh entry
    // always looks at the events, which works the time out again).
    bool nextEventKnown_ = false;
    double nextEvent_ = 0.0;
    int blendFrom_ = -1;
    double blendFromTime_ = 0.0;
    float blendDuration_ = 0.f;
    float blendElapsed_ = 0.f;
    std::int32_t systemIndex_ = -1;
    mutable std::vector<std::string> warned_;  // keys already warned about
};

}  // namespace engine
