/*
 * Exercises the two ways an AnimatorController comes into being: loaded from a JSON asset and
 * built directly through its constructor. The asset tests write a file through an AssetFolder and
 * load it by the same path. Good files are then read back through Parameters, AnimationClips and
 * States, while malformed ones must throw an AssetError whose text starts with the path Write
 * returned. Constructor calls that break a rule throw std::invalid_argument instead. States refer
 * to parameters and clips by index, with -1 for none, so the order of both lists matters
 * throughout.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/resources/AssetError.h"
#include "game/Data/AssetFolder.h"
#include "support/ThrownMessage.h"

using namespace engine;

namespace {

using Type = AnimatorControllerParameterType;

TEST(AnimatorControllerTest, ReadsParametersAndClipsInTheAssetsOrder) {
    AssetFolder assets;
    assets.Write("Animation/Test", R"({"type": "AnimatorController",
        "parameters": [
            {"name": "Speed", "kind": "float", "default": 0.5},
            {"name": "Kind", "kind": "int", "default": 2},
            {"name": "Alive", "kind": "bool", "default": true},
            {"name": "Hit", "kind": "trigger"},
            {"name": "Plain", "kind": "float"}],
        "clips": [{"name": "Walk", "length": 1.25}, {"name": "Attack1", "length": 0.5},
                  {"name": "Attack1", "length": 2}]})");
    const AnimatorController* controller = Resources::Load<AnimatorController>("Animation/Test");
    // An ASSERT, because the reads below dereference the pointer.
    ASSERT_NE(controller, nullptr);

    const auto& parameters = controller->Parameters();
    ASSERT_EQ(parameters.size(), 5u);
    EXPECT_EQ(parameters[0].Name, "Speed");
    EXPECT_EQ(parameters[0].Type, Type::Float);
    EXPECT_FLOAT_EQ(parameters[0].DefaultFloat, 0.5f);
    EXPECT_EQ(parameters[1].Type, Type::Int);
    EXPECT_EQ(parameters[1].DefaultInt, 2);
    EXPECT_EQ(parameters[2].Type, Type::Bool);
    EXPECT_TRUE(parameters[2].DefaultBool);
    EXPECT_EQ(parameters[3].Type, Type::Trigger);
    // Hit gives no default and starts reset.
    EXPECT_FALSE(parameters[3].DefaultBool);
    // Plain leaves its default out too, which gives zero and is no error.
    EXPECT_FLOAT_EQ(parameters[4].DefaultFloat, 0.0f);

    const auto& clips = controller->AnimationClips();
    // Both clips named Attack1 are kept as separate entries, with lengths 0.5 and 2. A repeated
    // parameter name, by contrast, is refused.
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0].Name, "Walk");
    EXPECT_FLOAT_EQ(clips[0].Length, 1.25f);
    EXPECT_EQ(clips[1].Name, "Attack1");
    EXPECT_FLOAT_EQ(clips[1].Length, 0.5f);
    EXPECT_FLOAT_EQ(clips[2].Length, 2.0f);
}

TEST(AnimatorControllerTest, MalformedAssetsNameTheFileAndTheField) {
    struct Case {
        // Bare members of the JSON object, without braces: the loop puts the type entry in front
        // and the closing brace behind.
        const char* Body;
        const char* Message;
    };
    const Case cases[] = {
        {R"("parameters": [{"name": "A", "kind": "vector"}])",
         "field 'parameters[0].kind' names no parameter kind 'vector' (expected one of float, int, bool, trigger)"},
        {R"("parameters": [{"kind": "float"}])", "field 'parameters[0].name' is missing"},
        {R"("parameters": [{"name": "A", "kind": "float"}, {"name": "A", "kind": "bool"}])",
         "field 'parameters[1].name' repeats parameter 'A'"},
        {R"("parameters": [{"name": "A", "kind": "trigger", "default": true}])",
         "field 'parameters[0].default' is not allowed on a trigger, which always starts reset"},
        {R"("parameters": [{"name": "A", "kind": "int", "default": 1.5}])",
         "field 'parameters[0].default' must be an integer"},
        {R"("parameters": [{"name": "A", "kind": "bool", "default": 1}])",
         "field 'parameters[0].default' must be true or false"},
        {R"("clips": [{"name": "A", "length": -1}])", "field 'clips[0].length' must not be negative"},
        {R"("clips": [{"name": "A"}])", "field 'clips[0].length' is missing"},
    };
    // A row that fails does not stop the ones after it, since the check is an EXPECT and prints
    // the row's body.
    for (const Case& c : cases) {
        AssetFolder assets;
        const std::string file =
            assets.Write("Animation/Bad", std::string{R"({"type": "AnimatorController", )"} + c.Body + "}");
        // The whole text is compared, not a part of it, so a reworded loader message must be
        // changed here too. Array positions in the field path count from 0: the second parameter
        // is 'parameters[1]'.
        EXPECT_EQ(ThrownMessage<AssetError>([] { Resources::Load<AnimatorController>("Animation/Bad"); }),
                  file + ": " + c.Message)
            << c.Body;
    }
}

// Names in a state become indexes into the lists declared beside it. Here Pace is 0, Go 1, Kind 2
// and Down 3, and the clips are Idle 0, Run 1 and Run 2.
TEST(AnimatorControllerTest, ReadsStatesWithTheirNamesResolved) {
    AssetFolder assets;
    assets.Write("Animation/Test", R"({"type": "AnimatorController",
        "parameters": [{"name": "Pace", "kind": "float"}, {"name": "Go", "kind": "trigger"},
                       {"name": "Kind", "kind": "int"}, {"name": "Down", "kind": "bool"}],
        "clips": [{"name": "Idle", "length": 1}, {"name": "Run", "length": 1}, {"name": "Run", "length": 2}],
        "states": [{"name": "Idle"},
                   {"name": "Run", "clip": "Run", "speed": "Pace", "trigger": "Go", "when": {"Kind": -2,
                    "Down": false}},
                   {"name": "Down", "when": {"Down": true}, "final": true}]})");
    const AnimatorController* controller = Resources::Load<AnimatorController>("Animation/Test");
    ASSERT_NE(controller, nullptr);
    const auto& states = controller->States();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].Name, "Idle");
    // A clip named Idle exists, yet the state Idle has none: a state's clip comes from its "clip"
    // entry and is not inferred from its own name.
    EXPECT_EQ(states[0].Clip, -1);
    EXPECT_EQ(states[0].Trigger, -1);
    EXPECT_FALSE(states[0].Final);
    EXPECT_EQ(states[1].NameHash, Animator::StringToHash("Run"));
    EXPECT_EQ(states[1].Clip, 1);  // the first clip of the name
    EXPECT_EQ(states[1].Speed, 0);
    EXPECT_EQ(states[1].Trigger, 1);
    // Kind comes before Down, so the conditions are not sorted by name. A condition's value is
    // held as a number whatever the parameter's kind: false is stored as 0 and, in the state Down,
    // true as 1.
    ASSERT_EQ(states[1].Conditions.size(), 2u);
    EXPECT_EQ(states[1].Conditions[0].Parameter, 2);
    EXPECT_EQ(states[1].Conditions[0].Value, -2);
    EXPECT_EQ(states[1].Conditions[1].Parameter, 3);
    EXPECT_EQ(states[1].Conditions[1].Value, 0);
    EXPECT_EQ(states[2].Conditions[0].Value, 1);
    EXPECT_TRUE(states[2].Final);
}

TEST(AnimatorControllerTest, MalformedStatesNameTheFileAndTheField) {
    struct Case {
        // The complete "states" array; the loop supplies the parameters and clips around it.
        const char* States;
        const char* Message;
    };
    // Rows are built to break one rule at a time. The repeated 'A' carries a trigger, for
    // instance, because a second state without a way in would be an error of its own.
    const Case cases[] = {
        {R"([{"clip": "Walk"}])", "field 'states[0].name' is missing"},
        {R"([{"name": ""}])", "field 'states[0].name' must not be empty"},
        {R"([{"name": "A"}, {"name": "A", "trigger": "Go"}])", "field 'states[1].name' repeats state 'A'"},
        {R"([{"name": "A"}, {"name": "B"}])",
         "field 'states[1].name' 'B' needs a 'trigger' or a 'when': only the first state is entered without one"},
        {R"([{"name": "A", "clip": "Run"}])", "field 'states[0].clip' names no clip 'Run'"},
        {R"([{"name": "A", "speed": "Kind"}])", "field 'states[0].speed' names no float parameter 'Kind'"},
        {R"([{"name": "A", "trigger": "Pace"}])", "field 'states[0].trigger' names no trigger parameter 'Pace'"},
        {R"([{"name": "A", "when": {"Go": true}}])", "field 'states[0].when.Go' names no int or bool parameter"},
        {R"([{"name": "A", "when": {"Kind": true}}])", "field 'states[0].when.Kind' must be an integer"},
        {R"([{"name": "A", "when": {"Down": 1}}])", "field 'states[0].when.Down' must be true or false"},
        {R"([{"name": "A", "final": 1}])", "field 'states[0].final' must be true or false"},
    };
    for (const Case& c : cases) {
        AssetFolder assets;
        // Declares one parameter of each kind, so the wrong-kind rows name a parameter that does
        // exist: "speed": "Kind" fails because Kind is an int. The clip is Walk, which leaves
        // 'Run' unknown.
        const std::string file = assets.Write("Animation/Bad", std::string{R"({"type": "AnimatorController",
            "parameters": [{"name": "Pace", "kind": "float"}, {"name": "Go", "kind": "trigger"},
                           {"name": "Kind", "kind": "int"}, {"name": "Down", "kind": "bool"}],
            "clips": [{"name": "Walk", "length": 1}], "states": )"} + c.States + "}");
        EXPECT_EQ(ThrownMessage<AssetError>([] { Resources::Load<AnimatorController>("Animation/Bad"); }),
                  file + ": " + c.Message)
            << c.States;
    }
}

TEST(AnimatorControllerTest, CodeBuiltControllersRejectRepeatedNamesAndNegativeLengths) {
    using Parameters = std::vector<AnimatorControllerParameter>;
    // The differing kinds do not excuse the repeated name.
    EXPECT_THROW(AnimatorController(Parameters{{"A", Type::Float}, {"A", Type::Int}}, {}), std::invalid_argument);
    EXPECT_THROW(AnimatorController({}, {{"Clip", -0.1f}}), std::invalid_argument);
    // Zero is the lowest length allowed, and clips may share a name here just as in an asset.
    EXPECT_NO_THROW(AnimatorController({}, {{"Clip", 0.0f}, {"Clip", 1.0f}}));

    // Go has index 0 and Pace index 1; the numbers in the states below refer to these.
    const Parameters parameters{{"Go", Type::Trigger}, {"Pace", Type::Float}};
    // Builds a state that has no conditions and is not final. The hash is passed as 0 and is left
    // to the constructor to fill in.
    const auto state = [](const char* name, int clip, int speed, int trigger) {
        return AnimatorState{name, 0, clip, speed, trigger, {}, false};
    };
    // The second state is given trigger 0, Go, so that its repeated name is all that is wrong with
    // it.
    EXPECT_THROW(AnimatorController(parameters, {}, {state("A", -1, -1, -1), state("A", -1, -1, 0)}),
                 std::invalid_argument);
    // Clip 0 is out of range, as the clip list is empty.
    EXPECT_THROW(AnimatorController(parameters, {}, {state("A", 0, -1, -1)}), std::invalid_argument);
    // Speed 0 is in range but points at Go, a trigger, where a float is needed.
    EXPECT_THROW(AnimatorController(parameters, {}, {state("A", -1, 0, -1)}), std::invalid_argument);
    // The reverse mix-up: trigger 1 points at Pace, a float.
    EXPECT_THROW(AnimatorController(parameters, {}, {state("A", -1, -1, 1)}), std::invalid_argument);
    // The condition tests parameter 1, Pace, against 0. Conditions take int or bool parameters, so
    // a float is refused.
    EXPECT_THROW(AnimatorController(parameters, {}, {AnimatorState{"A", 0, -1, -1, -1, {{1, 0}}, false}}),
                 std::invalid_argument);
    // Each index now points at an entry of the right kind: clip 0, speed 1 for Pace, trigger 0 for
    // Go.
    const AnimatorController built(parameters, {{"Clip", 1.0f}}, {state("A", 0, 1, 0)});
    // The state went in with hash 0, so this value was computed from the name by the constructor.
    EXPECT_EQ(built.States()[0].NameHash, Animator::StringToHash("A"));
}

// A set default on a trigger is dropped silently when the controller is built in code, whereas an
// asset that gives a trigger any default is rejected with an error.
TEST(AnimatorControllerTest, ATriggerAlwaysStartsReset) {
    AnimatorControllerParameter trigger{"Hit", Type::Trigger};
    trigger.DefaultBool = true;
    const AnimatorController controller({trigger}, {});
    EXPECT_FALSE(controller.Parameters()[0].DefaultBool);
}

}  // namespace
