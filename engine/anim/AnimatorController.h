#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class AnimatorParameterType : std::uint8_t { kTrigger, kBool, kFloat, kInt };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::kTrigger;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A named moment of a state's clip, in 0..1 of its length.
struct AnimationEvent {
    float normalizedTime = 0.f;
    std::string name;
};

enum class ConditionMode : std::uint8_t { kIf, kIfNot, kGreater, kLess, kEquals, kNotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::kIf;
    float threshold = 0.f;  // floats
    int intThreshold = 0;   // ints
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    int trigger = -1;  // trigger parameter consumed by the transition, or -1
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;             // normalized time of the source state
    float duration = 0.f;             // seconds of cross-fade, for the renderer
    float offset = 0.f;               // normalized time the destination starts at
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    float length = 1.f;  // clip seconds at speed 1
    bool loop = false;
    float speed = 1.f;
    int speedParameter = -1;             // float parameter multiplying the speed, or -1
    std::vector<AnimationEvent> events;  // sorted by time
    glm::vec3 rootVelocity{0.f};         // local units per clip second, moved with root motion on
    std::vector<AnimatorTransition> transitions;  // out of this state, in priority order
    bool anyExitTime = false;                     // one of them has an exit time
};

// The data of an animator: parameters, states and transitions. Built only from JSON:
//
//   {
//     "parameters": [{"name": "Run", "type": "trigger"},
//                    {"name": "AtkSpeed", "type": "float", "default": 1.4}],
//     "defaultState": "Idle",                          // optional, else the first state
//     "states": [{"name": "Idle", "length": 1.2, "loop": true},
//                {"name": "Attack", "length": 0.5, "loop": true, "speed": 1,
//                 "speedParameter": "AtkSpeed",
//                 "events": [{"time": 0.4, "name": "OnAttack"}],
//                 "rootVelocity": [0, 0, 1]}],
//     "transitions": [{"from": "*", "to": "Attack", "trigger": "Attack", "duration": 0.1},
//                     {"from": "Attack", "to": "Idle", "exitTime": 1,
//                      "conditions": [{"parameter": "AtkSpeed", "mode": "less", "value": 1}]}]
//   }
//
// "from": "*" is any state. A transition needs a trigger, a condition or an exit time. Condition
// modes: bool "if"/"ifNot"; float "greater"/"less"; int "greater"/"less"/"equals"/"notEqual".
// Optional transition keys: "duration" (seconds, >= 0), "offset" (0..1), "canTransitionToSelf"
// (any-state only, default true). Unknown keys are errors, so that typos do not pass silently.
class AnimatorController {
public:
    // Null with error set to "<JSON pointer>: <reason>" for bad data (logged when error is null).
    static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& json,
                                                        std::string* error = nullptr);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
    int defaultState() const { return defaultState_; }

    // Index, or -1 when absent.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

private:
    friend class AnimatorControllerParser;
    AnimatorController() = default;

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> anyState_;
    int defaultState_ = 0;
};

}  // namespace engine
