/*
 * Moves an Animator through one tick: transitions, clip events, blending and root motion. Advance
 * drives the rest. It takes transitions that need no exit time, looks for the nearest exit-time
 * crossing in the time left, fires events up to that point, moves there and repeats with what
 * remains. Times are in clip lengths and count on past 1, so 2.25 in a looping state is a quarter
 * into the third loop. Event handlers can change the animator, so Advance stops when FireEvents
 * returns false.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// An exit time this close past the end of a frame's window counts as reached in that frame, so
// that sums of frame times (not exact in binary) do not delay a transition by a whole frame.
constexpr double kReachTolerance = 1e-6;
// Loops of one state whose events one tick fires at most, so that a speed parameter out of all
// proportion cannot make one frame fire (and spawn) without end; a normal clip at the longest
// frame stays below it.
constexpr double kMaxEventLoopsPerTick = 8.0;
}  // namespace

float Animator::EffectiveSpeed() const {
    if (speed >= 0.f && std::isfinite(speed)) {
        return speed;
    }
    // The key cannot clash with a parameter's name, which is never empty.
    WarnOnce("", "its speed is negative or not a number; holding still");
    return 0.f;
}

double Animator::StateRate(const AnimatorState& state) const {
    double multiplier = 1.0;
    if (state.speedParameter >= 0) {
        multiplier = values_[static_cast<std::size_t>(state.speedParameter)].number;
    }
    // Clip lengths per second: speed 1 with a parameter of 3 on a 2-second clip gives 1.5. The
    // test is written so that NaN fails it, as do negative and infinite rates, and the state then
    // stands still.
    const double rate = state.speed * multiplier / state.length;
    return rate > 0.0 && rate <= std::numeric_limits<double>::max() ? rate : 0.0;
}

// Only reads the trigger; Enter clears it. A set trigger therefore stays set while another
// condition of the same transition is false.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    if (transition.trigger >= 0 && !values_[static_cast<std::size_t>(transition.trigger)].flag) {
        return false;
    }
    for (const AnimatorCondition& c : transition.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        const bool isInt = bound_->parameters()[static_cast<std::size_t>(c.parameter)].type ==
                           AnimatorParameterType::kInt;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::kIf:
                holds = v.flag;
                break;
            case ConditionMode::kIfNot:
                holds = !v.flag;
                break;
            case ConditionMode::kGreater:
                holds = isInt ? v.integer > c.intThreshold : v.number > c.threshold;
                break;
            case ConditionMode::kLess:
                holds = isInt ? v.integer < c.intThreshold : v.number < c.threshold;
                break;
            case ConditionMode::kEquals:
                holds = v.integer == c.intThreshold;
                break;
            case ConditionMode::kNotEqual:
                holds = v.integer != c.intThreshold;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Any-state transitions are tried before the state's own, and the first in list order wins. The
// self test stops an any-state transition whose conditions stay true from restarting its target
// over and over.
const AnimatorTransition* Animator::FindInstantTransition() const {
    for (const AnimatorTransition& t : bound_->anyStateTransitions()) {
        if ((t.to != state_ || t.canTransitionToSelf) && ConditionsHold(t)) {
            return &t;
        }
    }
    for (const AnimatorTransition& t :
         bound_->states()[static_cast<std::size_t>(state_)].transitions) {
        if (!t.hasExitTime && ConditionsHold(t)) {
            return &t;
        }
    }
    return nullptr;
}

const AnimatorTransition* Animator::FindExitCrossing(double from, double to, double& at) const {
    const AnimatorState& state = bound_->states()[static_cast<std::size_t>(state_)];
    const AnimatorTransition* found = nullptr;
    for (const AnimatorTransition& t : state.transitions) {
        if (!t.hasExitTime || !ConditionsHold(t)) {
            continue;
        }
        // With from 1.3 and exitTime 0.5, floor(0.8) + 1 gives k = 1 and a crossing at 1.5. From
        // exactly 2.5 the next is 3.5, but just after entry ceil gives 2.5 itself. The max keeps k
        // from going negative when exitTime lies more than a loop ahead.
        double crossing = 0.0;
        if (state.loop) {
            // The first exitTime + k (whole k >= 0) after from (at from itself on entry).
            const double k = std::max(0.0, freshEntry_ ? std::ceil(from - t.exitTime)
                                                       : std::floor(from - t.exitTime) + 1.0);
            crossing = t.exitTime + k;
        } else {
            // A clip that does not loop passes its exit time once, so if the conditions come true
            // later, the crossing is at from and is taken at once.
            crossing = std::max(from, static_cast<double>(t.exitTime));
        }
        if (crossing <= to + kReachTolerance && (!found || crossing < at)) {
            found = &t;
            at = crossing;
        }
    }
    return found;
}

void Animator::Enter(const AnimatorTransition& transition) {
    if (transition.trigger >= 0) {
        values_[static_cast<std::size_t>(transition.trigger)].flag = false;
    }
    // The outgoing state and time must be saved before state_ and normalizedTime_ are overwritten
    // below. A blend already running is replaced or dropped.
    if (transition.duration > 0.f) {
        blendFrom_ = state_;
        blendFromTime_ = normalizedTime_;
        blendDuration_ = transition.duration;
        blendElapsed_ = 0.f;
    } else {
        blendFrom_ = -1;
    }
    state_ = transition.to;
    normalizedTime_ = transition.offset;
    Entered();
}

double Animator::NextEventAfter(const AnimatorState& state, double after) {
    // The same sums as FireEvents makes, so that the comparison with a later window is exact.
    const double loop = state.loop ? std::floor(after) : 0.0;
    for (const AnimationEvent& event : state.events) {
        if (const double t = loop + event.normalizedTime; t > after) {
            return t;
        }
    }
    return state.loop ? loop + 1.0 + state.events.front().normalizedTime
                      : std::numeric_limits<double>::infinity();
}

bool Animator::FireEvents(const AnimatorState& state, double from, double to) {
    // Read and cleared before handlers run. The start of the window is included only on entry,
    // since a later window begins where the last one ended and would fire that event twice.
    const bool inclusive = freshEntry_;
    freshEntry_ = false;
    if (state.events.empty()) {
        return true;
    }
    nextEventKnown_ = false;
    const Ref<Animator> self(this);
    const std::uint32_t generation = entryGeneration_;
    const auto inWindow = [&](double t) {
        return (t > from || (inclusive && t == from)) && t <= to;
    };
    double firstLoop = 0.0;
    double lastLoop = 0.0;
    if (state.loop) {
        firstLoop = std::floor(from);
        lastLoop = std::floor(to);
        if (lastLoop - firstLoop > kMaxEventLoopsPerTick) {
            spdlog::warn(
                "animator on '{}': state '{}' looped {} times in one tick; events of the "
                "earliest loops are skipped",
                gameObject().name(), state.name, lastLoop - firstLoop);
            firstLoop = lastLoop - kMaxEventLoopsPerTick;
        }
    }
    for (double loop = firstLoop; loop <= lastLoop; loop += 1.0) {
        for (const AnimationEvent& event : state.events) {
            if (!inWindow(loop + event.normalizedTime)) {
                continue;
            }
            const std::string_view name = event.name;
            gameObject().ForEachLiveComponent(
                [name](Component& component) { component.OnAnimationEvent(name); });
            // self is tested first because the other tests read members of an Animator that a
            // handler may have destroyed. After a new entry or a change of controller, the rest of
            // this window no longer applies.
            if (!self || !isActiveAndEnabled() || entryGeneration_ != generation ||
                bound_ != controller) {
                return false;
            }
        }
    }
    // The next window starts where this one ends.
    nextEvent_ = NextEventAfter(state, to);
    nextEventKnown_ = true;
    return true;
}

// The seconds passed in already include the animator's speed. The outgoing state keeps playing at
// its own rate, but no events are fired for it.
void Animator::AdvanceBlend(double seconds) {
    blendElapsed_ += static_cast<float>(seconds);
    if (blendElapsed_ >= blendDuration_) {
        blendFrom_ = -1;
        return;
    }
    blendFromTime_ += seconds * StateRate(bound_->states()[static_cast<std::size_t>(blendFrom_)]);
}

// Half a clip second at a velocity of 3 along one axis moves the object 1.5 units along that axis,
// turned by its current rotation.
void Animator::MoveRoot(const AnimatorState& state, double clipSeconds) {
    if (state.rootVelocity == glm::vec3(0.f) || clipSeconds <= 0.0) {
        return;
    }
    Transform& t = transform();
    t.SetPosition(t.position() +
                  t.rotation() * (state.rootVelocity * static_cast<float>(clipSeconds)));
}

void Animator::Advance(float deltaTime) {
    if (!Bound() || state_ < 0) {
        return;
    }
    // A frame time that is negative, infinite or not a number plays nothing.
    const double frame =
        deltaTime > 0.f && deltaTime <= std::numeric_limits<float>::max() ? deltaTime : 0.0;
    double remaining = frame * EffectiveSpeed();
    if (blendFrom_ >= 0) {
        AdvanceBlend(remaining);
    }
    // The extra pass at the limit takes no transition and only plays the time left, so transitions
    // that lead back to each other cannot hang the tick.
    for (int transitions = 0; transitions <= kMaxTransitionsPerTick; ++transitions) {
        if (transitions < kMaxTransitionsPerTick && !noInstantTransition_) {
            if (const AnimatorTransition* instant = FindInstantTransition()) {
                Enter(*instant);
                continue;
            }
            noInstantTransition_ = true;
        }
        const AnimatorState& state = bound_->states()[static_cast<std::size_t>(state_)];
        const double rate = StateRate(state);
        // Stands after the search above, so an animator at speed 0 still takes transitions that
        // need no exit time.
        if (remaining <= 0.0 || rate <= 0.0) {
            return;
        }
        const double from = normalizedTime_;
        const double to = from + remaining * rate;
        double at = to;
        const AnimatorTransition* exit = transitions < kMaxTransitionsPerTick && state.anyExitTime
                                             ? FindExitCrossing(from, to, at)
                                             : nullptr;
        const double end = exit ? std::max(at, from) : to;
        // Most ticks end before the state's next event; those need not look at the events.
        const bool quiet = state.events.empty() || (nextEventKnown_ && end < nextEvent_);
        // A fresh entry goes in even without events, because FireEvents is what clears
        // freshEntry_. FindExitCrossing has to run before that, as it reads the flag.
        if (freshEntry_ || !quiet) {
            if (!FireEvents(state, from, end)) {
                return;
            }
        }
        normalizedTime_ = end;
        if (applyRootMotion) {
            MoveRoot(state, (end - from) * state.length);
        }
        // At rate 0.5, moving from 0.8 to an exit at 1.0 uses 0.2 / 0.5 = 0.4 seconds; out of 0.5
        // that leaves 0.1 for the next state.
        remaining = std::max(0.0, remaining - (end - from) / rate);
        if (!exit) {
            return;
        }
        Enter(*exit);
    }
}

}  // namespace engine
