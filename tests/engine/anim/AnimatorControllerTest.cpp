/*
 * Checks how AnimatorController::FromJson turns a JSON description into parameters, states and
 * transitions, and how it refuses one that breaks the rules. Names in the JSON become indexes into
 * the parameter and state lists, and a transition is stored with the state it leaves, or in a list
 * of its own when it may leave any state. On bad data the result is null and the error starts with
 * a JSON pointer to the offending place, followed by the reason.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"

namespace engine {
namespace animator_controller_test {

using nlohmann::json;

TEST(AnimatorControllerTest, ReadsParametersStatesAndTransitions) {
    // Parameters and states are numbered in the order of the file, and the checks below count on
    // it: the parameters Run, AtkSpeed, Dead and Lv are 0 to 3, the states Idle and Run are 0 and
    // 1. "Run" names both a trigger and a state, which is allowed because the two are looked up
    // separately.
    const json data = json::parse(R"({
      "parameters": [{"name": "Run", "type": "trigger"},
                     {"name": "AtkSpeed", "type": "float", "default": 1.4},
                     {"name": "Dead", "type": "bool", "default": true},
                     {"name": "Lv", "type": "int", "default": -2}],
      "defaultState": "Run",
      "states": [{"name": "Idle", "length": 1.5, "loop": true},
                 {"name": "Run", "length": 0.8, "speed": 2, "speedParameter": "AtkSpeed",
                  "events": [{"time": 0.9, "name": "B"}, {"time": 0.1, "name": "A"}]}],
      "transitions": [{"from": "Idle", "to": "Run", "trigger": "Run", "duration": 0.2},
                      {"from": "*", "to": "Idle", "canTransitionToSelf": false,
                       "conditions": [{"parameter": "Lv", "mode": "equals", "value": 3}]},
                      {"from": "Run", "to": "Idle", "exitTime": 0.75, "offset": 0.5,
                       "conditions": [{"parameter": "Dead", "mode": "ifNot"},
                                      {"parameter": "AtkSpeed", "mode": "less", "value": 0.5}]}]
    })");
    std::string error;
    const auto controller = AnimatorController::FromJson(data, &error);
    ASSERT_NE(controller, nullptr) << error;

    ASSERT_EQ(controller->parameters().size(), 4u);
    // Each type has its own default field, so the parameter's type tells which one to read.
    EXPECT_FLOAT_EQ(controller->parameters()[1].defaultFloat, 1.4f);
    EXPECT_TRUE(controller->parameters()[2].defaultBool);
    EXPECT_EQ(controller->parameters()[3].defaultInt, -2);
    // The default is the second state here, so a loader that ignored the name and took the first
    // state would fail.
    EXPECT_EQ(controller->defaultState(), 1);
    EXPECT_EQ(controller->FindState("Idle"), 0);
    EXPECT_EQ(controller->FindState("Fly"), -1);

    const AnimatorState& run = controller->states()[1];
    // The JSON leaves "loop" out for this state, so a clip plays once unless it says otherwise.
    EXPECT_FALSE(run.loop);
    EXPECT_FLOAT_EQ(run.speed, 2.f);
    // The index of AtkSpeed, not its value, so the speed can follow the parameter at run time.
    EXPECT_EQ(run.speedParameter, 1);
    ASSERT_EQ(run.events.size(), 2u);
    EXPECT_EQ(run.events[0].name, "A");  // sorted by time
    EXPECT_EQ(run.events[1].name, "B");

    const AnimatorState& idle = controller->states()[0];
    // Only the transition that names Idle as its source is here; the one from "*" is not copied
    // into the states.
    ASSERT_EQ(idle.transitions.size(), 1u);
    // The index of the parameter Run, which happens to be 0; the state Run is 1.
    EXPECT_EQ(idle.transitions[0].trigger, 0);
    EXPECT_FLOAT_EQ(idle.transitions[0].duration, 0.2f);
    // A missing exit time is told by this flag, not by a special value of exitTime.
    EXPECT_FALSE(idle.transitions[0].hasExitTime);

    ASSERT_EQ(controller->anyStateTransitions().size(), 1u);
    const AnimatorTransition& any = controller->anyStateTransitions()[0];
    // The "*" of the JSON is not a state, so it has no index in the list and gets this marker
    // instead.
    EXPECT_EQ(any.from, AnimatorTransition::kAnyState);
    EXPECT_FALSE(any.canTransitionToSelf);
    ASSERT_EQ(any.conditions.size(), 1u);
    EXPECT_EQ(any.conditions[0].mode, ConditionMode::kEquals);
    // The threshold of an int parameter goes in intThreshold; that of a float parameter, checked
    // further down, goes in threshold.
    EXPECT_EQ(any.conditions[0].intThreshold, 3);

    // The third transition of the file is the first of this state, so an index here is not the
    // index in the JSON.
    ASSERT_EQ(run.transitions.size(), 1u);
    const AnimatorTransition& exit = run.transitions[0];
    EXPECT_TRUE(exit.hasExitTime);
    EXPECT_FLOAT_EQ(exit.exitTime, 0.75f);
    EXPECT_FLOAT_EQ(exit.offset, 0.5f);
    // Conditions keep the order of the file: the one on Dead is 0, the one on AtkSpeed is 1.
    EXPECT_EQ(exit.conditions[1].mode, ConditionMode::kLess);
    EXPECT_FLOAT_EQ(exit.conditions[1].threshold, 0.5f);
}

TEST(AnimatorControllerTest, TheFirstStateIsTheDefaultWhenNoneIsNamed) {
    // The smallest kind of controller that loads: "parameters", "transitions" and "defaultState"
    // may all be missing, and a state needs just a name and a length.
    const auto controller = AnimatorController::FromJson(
        json::parse(R"({"states": [{"name": "A", "length": 1}, {"name": "B", "length": 1}]})"));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->defaultState(), 0);
    EXPECT_TRUE(controller->parameters().empty());
}

TEST(AnimatorControllerTest, BadDataIsRefusedWithThePathAndTheReason) {
    // Each case is spliced into an otherwise valid controller.
    constexpr const char* kParameters =
        R"([{"name": "Go", "type": "trigger"}, {"name": "F", "type": "float"},
            {"name": "B", "type": "bool"}, {"name": "I", "type": "int"}])";
    // Together with the parameters above this gives one parameter of each type and two states, so
    // a transition case can break a single rule while everything it refers to exists.
    constexpr const char* kStates =
        R"([{"name": "A", "length": 1}, {"name": "C", "length": 2, "loop": true}])";
    struct Case {
        const char* name;
        std::string text;
        // Only the beginning of the expected message. "/parameters/0/type: expected" stops early,
        // so the list of types that follows can grow without touching the case.
        const char* error;
    };
    // Pastes three JSON arrays into one object as plain text, without checking them. For example,
    // with(p, s, "[]") gives the standard parameters and states and no transitions, which would
    // load; a case replaces one of the three with its faulty array.
    const auto with = [&](const std::string& parameters, const std::string& states,
                          const std::string& transitions) {
        return R"({"parameters": )" + parameters + R"(, "states": )" + states +
               R"(, "transitions": )" + transitions + "}";
    };
    const std::string p = kParameters;
    const std::string s = kStates;
    // Positions in the paths count from 0, so a second state "A" is reported at /states/1/name.
    // Where a case breaks two rules, the expected error also fixes which is checked first:
    // "lenght" is reported as an unknown key before the missing length, and a bool condition with
    // "greater" and a value is refused for its mode before its value. The last case shows the
    // escaping of JSON pointers, where "~" is written "~0" and "/" is written "~1", so "a/b~c"
    // becomes "a~1b~0c".
    const Case kCases[] = {
        {"not an object", "[1, 2]", "/: a controller is a JSON object"},
        {"unknown top key", R"({"states": [{"name": "A", "length": 1}], "stats": 1})",
         "/stats: unknown key"},
        {"no states", R"({"parameters": []})", "/states: at least one state is required"},
        {"states not an array", R"({"states": {}})", "/states: expected an array"},
        {"state without name", with(p, R"([{"length": 1}])", "[]"), "/states/0/name: required"},
        {"state name empty", with(p, R"([{"name": "", "length": 1}])", "[]"),
         "/states/0/name: expected a non-empty string"},
        {"state named any", with(p, R"([{"name": "*", "length": 1}])", "[]"),
         "/states/0/name: \"*\" is reserved"},
        {"repeated state",
         with(p, R"([{"name": "A", "length": 1}, {"name": "A", "length": 1}])", "[]"),
         "/states/1/name: state \"A\" repeats"},
        {"no length", with(p, R"([{"name": "A"}])", "[]"), "/states/0/length: required"},
        {"zero length", with(p, R"([{"name": "A", "length": 0}])", "[]"),
         "/states/0/length: the clip length must be above 0"},
        {"text length", with(p, R"([{"name": "A", "length": "1"}])", "[]"),
         "/states/0/length: expected a finite number"},
        {"negative speed", with(p, R"([{"name": "A", "length": 1, "speed": -1}])", "[]"),
         "/states/0/speed: the speed must not be negative"},
        {"loop not bool", with(p, R"([{"name": "A", "length": 1, "loop": 1}])", "[]"),
         "/states/0/loop: expected true or false"},
        {"typo in state", with(p, R"([{"name": "A", "lenght": 1}])", "[]"),
         "/states/0/lenght: unknown key"},
        {"speed parameter not float",
         with(p, R"([{"name": "A", "length": 1, "speedParameter": "I"}])", "[]"),
         "/states/0/speedParameter: no float parameter named \"I\""},
        {"event time past the end",
         with(p, R"([{"name": "A", "length": 1, "events": [{"time": 1.5, "name": "E"}]}])", "[]"),
         "/states/0/events/0/time: an event time is a fraction of the clip"},
        {"event without name",
         with(p, R"([{"name": "A", "length": 1, "events": [{"time": 0.5}]}])", "[]"),
         "/states/0/events/0/name: required"},
        {"root velocity of two",
         with(p, R"([{"name": "A", "length": 1, "rootVelocity": [0, 1]}])", "[]"),
         "/states/0/rootVelocity: expected [x, y, z]"},
        {"unknown parameter type", with(R"([{"name": "X", "type": "double"}])", s, "[]"),
         "/parameters/0/type: expected"},
        {"repeated parameter",
         with(R"([{"name": "X", "type": "bool"}, {"name": "X", "type": "int"}])", s, "[]"),
         "/parameters/1/name: parameter \"X\" repeats"},
        {"trigger with default",
         with(R"([{"name": "X", "type": "trigger", "default": true}])", s, "[]"),
         "/parameters/0/default: a trigger has no default"},
        {"int default fractional",
         with(R"([{"name": "X", "type": "int", "default": 1.5}])", s, "[]"),
         "/parameters/0/default: expected a whole number"},
        {"unknown default state",
         R"({"defaultState": "Z", "states": [{"name": "A", "length": 1}]})",
         "/defaultState: no state named \"Z\""},
        {"transition to nowhere", with(p, s, R"([{"from": "A", "to": "Z", "trigger": "Go"}])"),
         "/transitions/0/to: no state named \"Z\""},
        {"transition from nowhere", with(p, s, R"([{"from": "Q", "to": "A", "trigger": "Go"}])"),
         "/transitions/0/from: no state named \"Q\""},
        {"transition without from", with(p, s, R"([{"to": "A", "trigger": "Go"}])"),
         "/transitions/0/from: required"},
        {"transition with nothing", with(p, s, R"([{"from": "A", "to": "C"}])"),
         "/transitions/0: a transition needs a trigger, a condition or an exit time"},
        {"trigger that is a bool", with(p, s, R"([{"from": "A", "to": "C", "trigger": "B"}])"),
         "/transitions/0/trigger: no trigger parameter named \"B\""},
        {"any state with exit time", with(p, s, R"([{"from": "*", "to": "C", "exitTime": 1}])"),
         "/transitions/0/exitTime: any-state transitions have no exit time"},
        {"zero exit time", with(p, s, R"([{"from": "A", "to": "C", "exitTime": 0}])"),
         "/transitions/0/exitTime: the exit time must be above 0"},
        {"negative duration",
         with(p, s, R"([{"from": "A", "to": "C", "trigger": "Go", "duration": -0.1}])"),
         "/transitions/0/duration: the blend duration must not be negative"},
        {"offset past the end",
         with(p, s, R"([{"from": "A", "to": "C", "trigger": "Go", "offset": 2}])"),
         "/transitions/0/offset: the offset is a fraction of the clip"},
        {"self flag on a state transition",
         with(p, s, R"([{"from": "A", "to": "C", "trigger": "Go", "canTransitionToSelf": true}])"),
         "/transitions/0/canTransitionToSelf: only for any-state transitions"},
        {"condition on unknown parameter",
         with(p, s,
              R"([{"from": "A", "to": "C", "conditions": [{"parameter": "Q", "mode": "if"}]}])"),
         "/transitions/0/conditions/0/parameter: no parameter named \"Q\""},
        {"condition on a trigger",
         with(p, s,
              R"([{"from": "A", "to": "C", "conditions": [{"parameter": "Go", "mode": "if"}]}])"),
         "/transitions/0/conditions/0/parameter: a trigger goes in the transition's \"trigger\""},
        {"bool compared by value",
         with(
             p, s,
             R"([{"from": "A", "to": "C", "conditions": [{"parameter": "B", "mode": "greater", "value": 1}]}])"),
         "/transitions/0/conditions/0/mode: a bool condition is \"if\" or \"ifNot\""},
        {"bool with a value",
         with(
             p, s,
             R"([{"from": "A", "to": "C", "conditions": [{"parameter": "B", "mode": "if", "value": 1}]}])"),
         "/transitions/0/conditions/0/value: a bool condition has no value"},
        {"float equality",
         with(
             p, s,
             R"([{"from": "A", "to": "C", "conditions": [{"parameter": "F", "mode": "equals", "value": 1}]}])"),
         "/transitions/0/conditions/0/mode: a float condition is \"greater\" or \"less\""},
        {"float without value",
         with(p, s,
              R"([{"from": "A", "to": "C", "conditions": [{"parameter": "F", "mode": "less"}]}])"),
         "/transitions/0/conditions/0/value: required"},
        {"int fractional threshold",
         with(
             p, s,
             R"([{"from": "A", "to": "C", "conditions": [{"parameter": "I", "mode": "equals", "value": 1.5}]}])"),
         "/transitions/0/conditions/0/value: expected a whole number"},
        {"int unknown mode",
         with(p, s,
              R"([{"from": "A", "to": "C", "conditions": [{"parameter": "I", "mode": "ifNot"}]}])"),
         "/transitions/0/conditions/0/mode: an int condition is"},
        {"odd key escaped", R"({"states": [{"name": "A", "length": 1}], "a/b~c": 0})",
         "/a~1b~0c: unknown key"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // New for each case, so a message left by the case before cannot make this one pass.
        std::string error;
        // json::parse throws on malformed text, so a slip in the JSON of a case shows up as an
        // exception and is not mistaken for a refusal by FromJson.
        EXPECT_EQ(AnimatorController::FromJson(json::parse(c.text), &error), nullptr);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the expected text; a path found further inside would not
        // count.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(AnimatorControllerTest, WithoutAnErrorStringTheFailureIsOnlyLogged) {
    // An empty object has no states and is refused like the cases above. The error argument is
    // left out, so a caller that wants only the null result need not supply a string.
    EXPECT_EQ(AnimatorController::FromJson(json::parse("{}")), nullptr);
}

}  // namespace animator_controller_test
}  // namespace engine
