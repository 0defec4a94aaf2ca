/*
 * Turns a JSON description of an animator into an AnimatorController, or into one error text that
 * gives the place and the reason. FromJson runs a parser that fills its controller_ member section
 * by section and moves it out at the end. Parameters come first, then states, then the default
 * state and the transitions, because later sections name entries of earlier ones and store them as
 * indices. A reader returns false on failure and its callers pass that straight up, so the first
 * error recorded is the one reported.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"

namespace engine {

using nlohmann::json;

// Reads a controller, stopping at the first problem with its JSON pointer and reason.
class AnimatorControllerParser {
public:
    // Moves the finished controller out, so one parser object serves one successful call. On
    // failure the caller gets null and the half-filled controller stays behind in the parser.
    std::unique_ptr<AnimatorController> Parse(const json& root) {
        if (!root.is_object()) {
            Fail("", "a controller is a JSON object");
            return nullptr;
        }
        // The || chain runs left to right and stops at the first failure. A state looks up its
        // speedParameter in parameters_, and the default state and transitions look up names in
        // states_, so reading them any earlier would make valid names fail as unknown.
        if (!CheckKeys(root, "", {"parameters", "defaultState", "states", "transitions"}) ||
            !ReadParameters(root) || !ReadStates(root) || !ReadDefaultState(root) ||
            !ReadTransitions(root)) {
            return nullptr;
        }
        return std::make_unique<AnimatorController>(std::move(controller_));
    }

    const std::string& error() const { return error_; }

private:
    // Returns false whatever it is given, so a check can record its error and leave in one
    // expression, as in ok(out) || Fail(at, rule). The root has an empty path and is shown as "/";
    // a missing length in the first state gives "/states/0/length: required".
    bool Fail(const std::string& path, std::string_view reason) {
        error_ = (path.empty() ? std::string("/") : path) + ": " + std::string(reason);
        return false;
    }

    // JSON Pointer reserves two characters, so a key "a/b" becomes "a~1b" and "a~b" becomes
    // "a~0b". Building a new string character by character keeps the "~" of a replacement from
    // being escaped again.
    static std::string Child(const std::string& path, std::string_view key) {
        std::string escaped;
        for (const char c : key) {
            escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        }
        return path + "/" + escaped;
    }
    static std::string Child(const std::string& path, std::size_t index) {
        return path + "/" + std::to_string(index);
    }

    // Rejects a misspelt optional key, such as "sped", which would otherwise be ignored and leave
    // the default in place without a word.
    bool CheckKeys(const json& object, const std::string& path,
                   std::initializer_list<std::string_view> allowed) {
        for (const auto& [key, value] : object.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                return Fail(Child(path, key), "unknown key");
            }
        }
        return true;
    }

    // An optional array member; null when absent.
    bool OptionalArray(const json& object, const std::string& path, std::string_view key,
                       const json*& out) {
        // Cleared first so that callers can tell an absent list from a present one after a true
        // result: they test the return value, then the pointer. A member that is present but null
        // is not an array and fails.
        out = nullptr;
        const auto it = object.find(key);
        if (it == object.end()) {
            return true;
        }
        if (!it->is_array()) {
            return Fail(Child(path, key), "expected an array");
        }
        out = &*it;
        return true;
    }

    bool Name(const json& object, const std::string& path, std::string_view key, std::string& out) {
        const auto it = object.find(key);
        if (it == object.end()) {
            return Fail(Child(path, key), "required");
        }
        // The type test has to come first, since get_ref throws when the value is not a string.
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            return Fail(Child(path, key), "expected a non-empty string");
        }
        out = it->get<std::string>();
        return true;
    }

    bool Number(const json& value, const std::string& path, float& out) {
        // Integers pass is_number too, so 2 and 2.0 read the same. The finite test matters for
        // json values built in code, which can hold infinity or NaN although JSON text cannot.
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            return Fail(path, "expected a finite number");
        }
        out = value.get<float>();
        return true;
    }

    bool Integer(const json& value, const std::string& path, int& out) {
        // A number written as 3.0 is stored as floating point and is refused here. The range is
        // compared in 64 bits, before narrowing, so 3000000000 is an error and not a wrapped int.
        if (!value.is_number_integer() ||
            value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            return Fail(path, "expected a whole number");
        }
        out = value.get<int>();
        return true;
    }

    bool Boolean(const json& value, const std::string& path, bool& out) {
        if (!value.is_boolean()) {
            return Fail(path, "expected true or false");
        }
        out = value.get<bool>();
        return true;
    }

    // An optional number member that must satisfy ok (described by rule).
    template <class Ok>
    bool OptionalNumber(const json& object, const std::string& path, std::string_view key,
                        float& out, Ok ok, std::string_view rule) {
        // A missing member counts as success and leaves out as the caller set it. Members that are
        // required are therefore tested with contains before they get here.
        const auto it = object.find(key);
        if (it == object.end()) {
            return true;
        }
        const std::string at = Child(path, key);
        if (!Number(*it, at, out)) {
            return false;
        }
        // The rule sees the stored float, not the number in the text: a length of 1e-60 rounds to
        // 0 as a float and so fails a rule that asks for more than 0.
        return ok(out) || Fail(at, rule);
    }

    bool OptionalBool(const json& object, const std::string& path, std::string_view key,
                      bool& out) {
        const auto it = object.find(key);
        return it == object.end() || Boolean(*it, Child(path, key), out);
    }

    bool StateIndex(const json& object, const std::string& path, std::string_view key, int& out) {
        std::string name;
        if (!Name(object, path, key, name)) {
            return false;
        }
        // A negative index means that no state has the name. Indices stay valid because states are
        // only appended, and all of them are read before the default state or a transition is
        // looked up here.
        out = controller_.FindState(name);
        return out >= 0 || Fail(Child(path, key), "no state named \"" + name + "\"");
    }

    bool ReadParameters(const json& root) {
        const json* list = nullptr;
        if (!OptionalArray(root, "", "parameters", list)) {
            return false;
        }
        if (!list) {
            return true;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& item = (*list)[i];
            const std::string path = Child("/parameters", i);
            if (!item.is_object()) {
                return Fail(path, "expected an object");
            }
            AnimatorParameter parameter;
            std::string type;
            if (!CheckKeys(item, path, {"name", "type", "default"}) ||
                !Name(item, path, "name", parameter.name) || !Name(item, path, "type", type)) {
                return false;
            }
            // Checked before the push, so the search covers just the earlier parameters and the
            // entry cannot match itself. Names have to be unique because speed parameters,
            // triggers and conditions refer to parameters by name.
            if (controller_.FindParameter(parameter.name) >= 0) {
                return Fail(Child(path, "name"), "parameter \"" + parameter.name + "\" repeats");
            }
            if (!ReadParameterType(item, path, type, parameter)) {
                return false;
            }
            controller_.parameters_.push_back(std::move(parameter));
        }
        return true;
    }

    // Sets the type and checks the default against it: a default of 1 suits a float or an int, 1.5
    // only a float. With no default, the value that a new AnimatorParameter holds remains.
    bool ReadParameterType(const json& item, const std::string& path, const std::string& type,
                           AnimatorParameter& parameter) {
        const auto value = item.find("default");
        const std::string at = Child(path, "default");
        const bool hasDefault = value != item.end();
        if (type == "trigger") {
            parameter.type = AnimatorParameterType::kTrigger;
            return !hasDefault || Fail(at, "a trigger has no default");
        }
        if (type == "bool") {
            parameter.type = AnimatorParameterType::kBool;
            return !hasDefault || Boolean(*value, at, parameter.defaultBool);
        }
        if (type == "float") {
            parameter.type = AnimatorParameterType::kFloat;
            return !hasDefault || Number(*value, at, parameter.defaultFloat);
        }
        if (type == "int") {
            parameter.type = AnimatorParameterType::kInt;
            return !hasDefault || Integer(*value, at, parameter.defaultInt);
        }
        return Fail(Child(path, "type"), "expected \"trigger\", \"bool\", \"float\" or \"int\"");
    }

    bool ReadStates(const json& root) {
        const json* list = nullptr;
        if (!OptionalArray(root, "", "states", list)) {
            return false;
        }
        if (!list || list->empty()) {
            return Fail("/states", "at least one state is required");
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& item = (*list)[i];
            const std::string path = Child("/states", i);
            if (!item.is_object()) {
                return Fail(path, "expected an object");
            }
            AnimatorState state;
            if (!ReadState(item, path, state)) {
                return false;
            }
            controller_.states_.push_back(std::move(state));
        }
        return true;
    }

    bool ReadState(const json& item, const std::string& path, AnimatorState& state) {
        if (!CheckKeys(
                item, path,
                {"name", "length", "loop", "speed", "speedParameter", "events", "rootVelocity"}) ||
            !Name(item, path, "name", state.name)) {
            return false;
        }
        // ReadTransition takes "*" in "from" as any state, so a state of that name could not be
        // given as a source.
        if (state.name == "*") {
            return Fail(Child(path, "name"), "\"*\" is reserved for any state");
        }
        if (controller_.FindState(state.name) >= 0) {
            return Fail(Child(path, "name"), "state \"" + state.name + "\" repeats");
        }
        if (!item.contains("length")) {
            return Fail(Child(path, "length"), "required");
        }
        // The length must be above 0 since Animator::StateRate divides by it. A speed of 0 is
        // allowed and holds the state still, because the rate then comes out as 0.
        if (!OptionalNumber(
                item, path, "length", state.length, [](float v) { return v > 0.f; },
                "the clip length must be above 0 seconds") ||
            !OptionalBool(item, path, "loop", state.loop) ||
            !OptionalNumber(
                item, path, "speed", state.speed, [](float v) { return v >= 0.f; },
                "the speed must not be negative") ||
            !ReadSpeedParameter(item, path, state) || !ReadEvents(item, path, state)) {
            return false;
        }
        return ReadRootVelocity(item, path, state);
    }

    bool ReadSpeedParameter(const json& item, const std::string& path, AnimatorState& state) {
        if (!item.contains("speedParameter")) {
            return true;
        }
        std::string name;
        if (!Name(item, path, "speedParameter", name)) {
            return false;
        }
        // The sign test comes first, because a negative index cast to size_t would point far
        // outside the vector. Only a float will do: StateRate reads the number field of the value
        // as its multiplier.
        state.speedParameter = controller_.FindParameter(name);
        if (state.speedParameter < 0 ||
            controller_.parameters_[static_cast<std::size_t>(state.speedParameter)].type !=
                AnimatorParameterType::kFloat) {
            return Fail(Child(path, "speedParameter"), "no float parameter named \"" + name + "\"");
        }
        return true;
    }

    bool ReadEvents(const json& item, const std::string& path, AnimatorState& state) {
        const json* list = nullptr;
        if (!OptionalArray(item, path, "events", list)) {
            return false;
        }
        if (!list) {
            return true;
        }
        const std::string listPath = Child(path, "events");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& event = (*list)[i];
            const std::string at = Child(listPath, i);
            if (!event.is_object()) {
                return Fail(at, "expected an object");
            }
            AnimationEvent parsed;
            if (!CheckKeys(event, at, {"time", "name"}) || !Name(event, at, "name", parsed.name)) {
                return false;
            }
            if (!event.contains("time")) {
                return Fail(Child(at, "time"), "required");
            }
            if (!OptionalNumber(
                    event, at, "time", parsed.normalizedTime,
                    [](float v) { return v >= 0.f && v <= 1.f; },
                    "an event time is a fraction of the clip, 0 to 1")) {
                return false;
            }
            state.events.push_back(std::move(parsed));
        }
        // Animator::NextEventAfter returns the first later event it meets and uses front() as the
        // earliest, so the list must be in time order. The stable sort keeps file order among
        // equal times: A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) {
                             return a.normalizedTime < b.normalizedTime;
                         });
        return true;
    }

    bool ReadRootVelocity(const json& item, const std::string& path, AnimatorState& state) {
        const auto it = item.find("rootVelocity");
        if (it == item.end()) {
            return true;
        }
        const std::string at = Child(path, "rootVelocity");
        // The size is tested before the elements are read, so the three indices used below exist.
        // Animator::MoveRoot multiplies this velocity by seconds of clip time.
        if (!it->is_array() || it->size() != 3) {
            return Fail(at, "expected [x, y, z]");
        }
        for (int axis = 0; axis < 3; ++axis) {
            if (!Number((*it)[static_cast<std::size_t>(axis)],
                        Child(at, static_cast<std::size_t>(axis)), state.rootVelocity[axis])) {
                return false;
            }
        }
        return true;
    }

    bool ReadDefaultState(const json& root) {
        if (!root.contains("defaultState")) {
            return true;
        }
        return StateIndex(root, "", "defaultState", controller_.defaultState_);
    }

    bool ReadTransitions(const json& root) {
        const json* list = nullptr;
        if (!OptionalArray(root, "", "transitions", list)) {
            return false;
        }
        if (!list) {
            return true;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& item = (*list)[i];
            const std::string path = Child("/transitions", i);
            if (!item.is_object()) {
                return Fail(path, "expected an object");
            }
            AnimatorTransition transition;
            if (!ReadTransition(item, path, transition)) {
                return false;
            }
            // For "*" ReadTransition leaves from at its initial value, and this comparison sends
            // such a transition to the shared list. File order is kept within each list and
            // decides priority, since FindInstantTransition takes the first match.
            if (transition.from == AnimatorTransition::kAnyState) {
                controller_.anyState_.push_back(std::move(transition));
            } else {
                AnimatorState& from =
                    controller_.states_[static_cast<std::size_t>(transition.from)];
                // One transition with an exit time is enough to set this for the whole state, and
                // Advance skips the crossing search while it is false. hasExitTime is read before
                // the transition is moved away.
                from.anyExitTime = from.anyExitTime || transition.hasExitTime;
                from.transitions.push_back(std::move(transition));
            }
        }
        return true;
    }

    bool ReadTransition(const json& item, const std::string& path, AnimatorTransition& t) {
        if (!CheckKeys(item, path,
                       {"from", "to", "trigger", "conditions", "exitTime", "duration", "offset",
                        "canTransitionToSelf"})) {
            return false;
        }
        std::string from;
        if (!Name(item, path, "from", from)) {
            return false;
        }
        const bool fromAny = from == "*";
        if (!fromAny && !StateIndex(item, path, "from", t.from)) {
            return false;
        }
        if (!StateIndex(item, path, "to", t.to) || !ReadTrigger(item, path, t) ||
            !ReadConditions(item, path, t)) {
            return false;
        }
        t.hasExitTime = item.contains("exitTime");
        // Any-state transitions are tried only by FindInstantTransition, which does not look at
        // their exit times, so an exit time here would have no effect.
        if (t.hasExitTime && fromAny) {
            return Fail(Child(path, "exitTime"), "any-state transitions have no exit time");
        }
        // The flag is read only for the any-state list. A transition in a state's own list may
        // name that same state as its target without it.
        if (item.contains("canTransitionToSelf") && !fromAny) {
            return Fail(Child(path, "canTransitionToSelf"), "only for any-state transitions");
        }
        // Exit times count clip lengths and may exceed 1: 2.5 in a looping state is halfway
        // through the third loop. The offset becomes the normalized time at which the target
        // starts, hence its range.
        if (!OptionalNumber(
                item, path, "exitTime", t.exitTime, [](float v) { return v > 0.f; },
                "the exit time must be above 0") ||
            !OptionalNumber(
                item, path, "duration", t.duration, [](float v) { return v >= 0.f; },
                "the blend duration must not be negative") ||
            !OptionalNumber(
                item, path, "offset", t.offset, [](float v) { return v >= 0.f && v <= 1.f; },
                "the offset is a fraction of the clip, 0 to 1") ||
            !OptionalBool(item, path, "canTransitionToSelf", t.canTransitionToSelf)) {
            return false;
        }
        // ConditionsHold is true when there is nothing to test, so a transition with none of the
        // three would be taken as soon as it was checked.
        if (t.trigger < 0 && t.conditions.empty() && !t.hasExitTime) {
            return Fail(path, "a transition needs a trigger, a condition or an exit time");
        }
        return true;
    }

    bool ReadTrigger(const json& item, const std::string& path, AnimatorTransition& t) {
        if (!item.contains("trigger")) {
            return true;
        }
        std::string name;
        if (!Name(item, path, "trigger", name)) {
            return false;
        }
        // The type must be trigger because ConditionsHold tests the flag at this index and Enter
        // clears it; a bool named here would be reset by the transition.
        t.trigger = controller_.FindParameter(name);
        if (t.trigger < 0 || controller_.parameters_[static_cast<std::size_t>(t.trigger)].type !=
                                 AnimatorParameterType::kTrigger) {
            return Fail(Child(path, "trigger"), "no trigger parameter named \"" + name + "\"");
        }
        return true;
    }

    bool ReadConditions(const json& item, const std::string& path, AnimatorTransition& t) {
        const json* list = nullptr;
        if (!OptionalArray(item, path, "conditions", list)) {
            return false;
        }
        if (!list) {
            return true;
        }
        const std::string listPath = Child(path, "conditions");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& entry = (*list)[i];
            const std::string at = Child(listPath, i);
            if (!entry.is_object()) {
                return Fail(at, "expected an object");
            }
            AnimatorCondition condition;
            if (!ReadCondition(entry, at, condition)) {
                return false;
            }
            t.conditions.push_back(condition);
        }
        return true;
    }

    // The parameter's declared type decides which modes are allowed, whether a value is needed and
    // which threshold field receives it. ConditionsHold splits by the same type when it compares.
    bool ReadCondition(const json& entry, const std::string& at, AnimatorCondition& condition) {
        std::string name;
        std::string mode;
        if (!CheckKeys(entry, at, {"parameter", "mode", "value"}) ||
            !Name(entry, at, "parameter", name) || !Name(entry, at, "mode", mode)) {
            return false;
        }
        condition.parameter = controller_.FindParameter(name);
        if (condition.parameter < 0) {
            return Fail(Child(at, "parameter"), "no parameter named \"" + name + "\"");
        }
        const AnimatorParameterType type =
            controller_.parameters_[static_cast<std::size_t>(condition.parameter)].type;
        const std::string modePath = Child(at, "mode");
        const std::string valuePath = Child(at, "value");
        const auto value = entry.find("value");
        switch (type) {
            // Conditions are tested without being cleared, while a trigger is used up when its
            // transition is taken, so it has to be named in the transition itself.
            case AnimatorParameterType::kTrigger:
                return Fail(Child(at, "parameter"),
                            "a trigger goes in the transition's \"trigger\"");
            case AnimatorParameterType::kBool:
                if (mode != "if" && mode != "ifNot") {
                    return Fail(modePath, "a bool condition is \"if\" or \"ifNot\"");
                }
                condition.mode = mode == "if" ? ConditionMode::kIf : ConditionMode::kIfNot;
                return value == entry.end() || Fail(valuePath, "a bool condition has no value");
            case AnimatorParameterType::kFloat:
                if (mode != "greater" && mode != "less") {
                    return Fail(modePath, "a float condition is \"greater\" or \"less\"");
                }
                condition.mode = mode == "greater" ? ConditionMode::kGreater : ConditionMode::kLess;
                return value != entry.end() ? Number(*value, valuePath, condition.threshold)
                                            : Fail(valuePath, "required");
            case AnimatorParameterType::kInt:
                if (mode == "greater") {
                    condition.mode = ConditionMode::kGreater;
                } else if (mode == "less") {
                    condition.mode = ConditionMode::kLess;
                } else if (mode == "equals") {
                    condition.mode = ConditionMode::kEquals;
                } else if (mode == "notEqual") {
                    condition.mode = ConditionMode::kNotEqual;
                } else {
                    return Fail(modePath,
                                "an int condition is \"greater\", \"less\", \"equals\" or "
                                "\"notEqual\"");
                }
                return value != entry.end() ? Integer(*value, valuePath, condition.intThreshold)
                                            : Fail(valuePath, "required");
        }
        return Fail(at, "unknown parameter type");
    }

    AnimatorController controller_;
    std::string error_;
};

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                 std::string* error) {
    AnimatorControllerParser parser;
    // On failure the text goes to error if the caller gave one, otherwise to the log, not to both.
    // On success error is left untouched.
    std::unique_ptr<AnimatorController> controller = parser.Parse(json);
    if (!controller) {
        if (error) {
            *error = parser.error();
        } else {
            spdlog::error("animator controller: {}", parser.error());
        }
    }
    return controller;
}

}  // namespace engine
