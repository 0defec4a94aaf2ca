/*
 * Keeps an animator's parameter values and current state, and answers questions about them.
 * Setters find a parameter by name and type, bind to the controller if it changed, then write the
 * slot with the same index as in the controller's list. The const readers cannot bind, so until
 * that has happened they answer from the controller's defaults. Enabling registers the animator
 * with AnimatorSystem; disabling removes it and drops the binding. A changed value or a fresh
 * entry clears noInstantTransition_, the flag that vouches for an earlier search, and pose() turns
 * normalized times into clip seconds.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// IsName and Play strip this prefix, so "Base Layer.Idle" and "Idle" mean the same state.
constexpr std::string_view kLayerPrefix = "Base Layer.";

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::kTrigger:
            return "trigger";
        case AnimatorParameterType::kBool:
            return "bool";
        case AnimatorParameterType::kFloat:
            return "float";
        case AnimatorParameterType::kInt:
            return "int";
    }
    return "unknown";
}
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (stateName.starts_with(kLayerPrefix)) {
        stateName.remove_prefix(kLayerPrefix.size());
    }
    // Without a controller the name is empty, and a query of just "Base Layer." is empty once
    // stripped; the first test keeps those two from matching.
    return !name.empty() && name == stateName;
}

// This may follow an OnDisable that has already removed the animator, so Remove has to accept one
// that is no longer registered.
Animator::~Animator() {
    AnimatorSystem::Remove(*this);
}

void Animator::Awake() {
    Bound();
}

void Animator::OnEnable() {
    Bound();
    AnimatorSystem::Add(*this);
}

void Animator::OnDisable() {
    AnimatorSystem::Remove(*this);
    // Unbinding makes the next use rebind to the default state; the controller itself is not
    // touched here, as it may already be gone when the object is destroyed at shutdown.
    bound_ = nullptr;
}

// Entering the state that is already playing leaves state_ as it was, so the generation count is
// what shows that an entry took place.
void Animator::Entered() {
    freshEntry_ = true;
    ++entryGeneration_;
    noInstantTransition_ = false;
}

template <class T>
void Animator::Store(std::size_t index, T Value::*field, T value) {
    T& slot = values_[index].*field;
    // Writing the same value each frame keeps the flag, and with it the saved search. NaN never
    // equals itself, so storing it always clears the flag.
    if (!(slot == value)) {
        noInstantTransition_ = false;
    }
    slot = value;
}

// Also runs with a null controller: the values are emptied, state_ stays -1 and bound_ is null,
// which IsBound() reports as unbound.
void Animator::Rebind() {
    bound_ = controller;
    values_.clear();
    state_ = -1;
    normalizedTime_ = 0.0;
    Entered();
    blendFrom_ = -1;
    if (!bound_) {
        return;
    }
    for (const AnimatorParameter& parameter : bound_->parameters()) {
        // One slot per parameter, in the controller's order, so that an index from FindParameter
        // is valid in values_ too.
        values_.push_back({parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
    }
    state_ = bound_->defaultState();
}

// The key is the parameter's name, not the message, so a name that was reported once stays quiet
// even if its next problem is a different one.
void Animator::WarnOnce(std::string_view key, std::string_view problem) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) {
        return;
    }
    warned_.emplace_back(key);
    spdlog::warn("animator on '{}': {}", gameObject().name(), problem);
}

// Searches the controller field and not bound_, so the const readers can use it before a rebind.
// The type must match exactly: a trigger is refused where a bool is asked for.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    if (!controller) {
        WarnOnce(name, fmt::format("parameter '{}' is unknown: there is no controller", name));
        return -1;
    }
    const int index = controller->FindParameter(name);
    if (index < 0) {
        WarnOnce(name, fmt::format("parameter '{}' does not exist", name));
        return -1;
    }
    const AnimatorParameterType actual =
        controller->parameters()[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        WarnOnce(name, fmt::format("parameter '{}' is a {}, not a {}", name, TypeName(actual),
                                   TypeName(type)));
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    // The index comes from the controller field, so Bound() must run before the store: it rebuilds
    // values_ if the controller was swapped, and the index then fits.
    if (const int i = Parameter(name, AnimatorParameterType::kTrigger); i >= 0 && Bound()) {
        Store(static_cast<std::size_t>(i), &Value::flag, true);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::kTrigger); i >= 0 && Bound()) {
        Store(static_cast<std::size_t>(i), &Value::flag, false);
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, AnimatorParameterType::kBool); i >= 0 && Bound()) {
        Store(static_cast<std::size_t>(i), &Value::flag, value);
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Parameter(name, AnimatorParameterType::kFloat); i >= 0 && Bound()) {
        Store(static_cast<std::size_t>(i), &Value::number, value);
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Parameter(name, AnimatorParameterType::kInt); i >= 0 && Bound()) {
        Store(static_cast<std::size_t>(i), &Value::integer, value);
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::kBool);
    if (i < 0) {
        return false;
    }
    const auto index = static_cast<std::size_t>(i);
    // After a controller swap the old values_ may be shorter or in another order, so they are not
    // read until a rebind.
    return IsBound() ? values_[index].flag : controller->parameters()[index].defaultBool;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::kFloat);
    if (i < 0) {
        return 0.f;
    }
    const auto index = static_cast<std::size_t>(i);
    return IsBound() ? values_[index].number : controller->parameters()[index].defaultFloat;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::kInt);
    if (i < 0) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(i);
    return IsBound() ? values_[index].integer : controller->parameters()[index].defaultInt;
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!Bound()) {
        spdlog::error("animator on '{}' cannot play '{}': it has no controller",
                      gameObject().name(), stateName);
        return false;
    }
    if (stateName.starts_with(kLayerPrefix)) {
        stateName.remove_prefix(kLayerPrefix.size());
    }
    const int state = bound_->FindState(stateName);
    if (state < 0) {
        spdlog::error("animator on '{}' has no state '{}' to play", gameObject().name(), stateName);
        return false;
    }
    state_ = state;
    // The negated comparison catches NaN as well as negatives, and isfinite catches infinity.
    // Values above 1 are kept: 2.5 in a looping state means two loops done and half of the third.
    if (!(normalizedTime >= 0.f) || !std::isfinite(normalizedTime)) {
        spdlog::warn("animator on '{}': cannot start '{}' at normalized time {}; starting at 0",
                     gameObject().name(), stateName, normalizedTime);
        normalizedTime = 0.f;
    }
    normalizedTime_ = normalizedTime;
    Entered();
    // A jump is a hard cut, so a cross-fade still running is dropped.
    blendFrom_ = -1;
    return true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    if (!controller) {
        return info;
    }
    const bool bound = IsBound();
    const AnimatorState& state =
        controller->states()[static_cast<std::size_t>(bound ? state_ : controller->defaultState())];
    // The name is a view into the controller's state, so the info must not outlive the controller.
    info.name = state.name;
    info.normalizedTime = bound ? normalizedTime_ : 0.0;
    info.length = state.length;
    info.speed = state.speed;
    info.loop = state.loop;
    if (state.speedParameter >= 0) {
        const auto p = static_cast<std::size_t>(state.speedParameter);
        info.speedMultiplier = bound ? values_[p].number : controller->parameters()[p].defaultFloat;
    }
    return info;
}

namespace {
float ClipTime(const AnimatorState& state, double normalizedTime) {
    // A looping state keeps the fraction: 2.25 with a length of 1.2 gives 0.25 * 1.2 = 0.3
    // seconds. One that does not loop holds its end, so 1.7 counts as 1.
    const double t =
        state.loop ? normalizedTime - std::floor(normalizedTime) : std::min(normalizedTime, 1.0);
    return static_cast<float>(t) * state.length;
}
}  // namespace

AnimatorPose Animator::pose() const {
    AnimatorPose pose;
    if (!IsBound()) {
        return pose;
    }
    const auto& states = bound_->states();
    pose.state = &states[static_cast<std::size_t>(state_)];
    pose.clipTime = ClipTime(*pose.state, normalizedTime_);
    if (blendFrom_ >= 0) {
        pose.previous = &states[static_cast<std::size_t>(blendFrom_)];
        pose.previousClipTime = ClipTime(*pose.previous, blendFromTime_);
        // 0.05 s into a 0.2 s fade gives 0.25, leaving 0.75 for the previous state. A zero
        // duration shows the new state at once and avoids the division.
        pose.weight = blendDuration_ > 0.f ? std::min(blendElapsed_ / blendDuration_, 1.f) : 1.f;
    }
    return pose;
}

}  // namespace engine
