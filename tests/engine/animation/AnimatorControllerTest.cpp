/*
 * Pins down how an AnimatorController comes into being, either from a JSON asset loaded through
 * Resources or straight from its constructor. The asset tests write a JSON body into an
 * AssetFolder and then load it under the same path, so the write has to come first. Rejected
 * assets are compared on the full text of the AssetError, rejected constructor arguments only on
 * the exception type. Both routes share the rule that parameter names are unique while clip names
 * may repeat.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/animation/AnimatorController.h"
#include "engine/resources/AssetError.h"
#include "game/Data/AssetFolder.h"
#include "support/ThrownMessage.h"

using namespace engine;

namespace {

using Type = AnimatorControllerParameterType;

TEST(AnimatorControllerTest, ReadsParametersAndClipsInTheAssetsOrder) {
    AssetFolder assets;
    // One body covers the fallbacks too: Plain and the trigger Hit have no default, and Attack1
    // appears twice among the clips.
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
    EXPECT_FALSE(parameters[3].DefaultBool);
    EXPECT_FLOAT_EQ(parameters[4].DefaultFloat, 0.0f);

    const auto& clips = controller->AnimationClips();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0].Name, "Walk");
    EXPECT_FLOAT_EQ(clips[0].Length, 1.25f);
    EXPECT_EQ(clips[1].Name, "Attack1");
    EXPECT_FLOAT_EQ(clips[1].Length, 0.5f);
    // The second Attack1 stays an entry of its own with length 2; it neither replaces the first
    // nor is rejected.
    EXPECT_FLOAT_EQ(clips[2].Length, 2.0f);
}

TEST(AnimatorControllerTest, MalformedAssetsNameTheFileAndTheField) {
    struct Case {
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
        {R"("parameters": [{"name": "A", "kind": "int", "default": 1.5}])", "field 'parameters[0].default' must be an integer"},
        {R"("parameters": [{"name": "A", "kind": "bool", "default": 1}])", "field 'parameters[0].default' must be true or false"},
        {R"("clips": [{"name": "A", "length": -1}])", "field 'clips[0].length' must not be negative"},
        {R"("clips": [{"name": "A"}])", "field 'clips[0].length' is missing"},
    };
    for (const Case& c : cases) {
        AssetFolder assets;
        // Write returns the name that opens the error text. In the last case the body supplies a
        // clip with only a name, and the message must be that file name, a colon and "field
        // 'clips[0].length' is missing".
        const std::string file = assets.Write("Animation/Bad", std::string{R"({"type": "AnimatorController", )"} + c.Body + "}");
        EXPECT_EQ(ThrownMessage<AssetError>([] { Resources::Load<AnimatorController>("Animation/Bad"); }),
                  file + ": " + c.Message)
            << c.Body;
    }
}

TEST(AnimatorControllerTest, CodeBuiltControllersRejectRepeatedNamesAndNegativeLengths) {
    using Parameters = std::vector<AnimatorControllerParameter>;
    // The two entries differ in type, so the name alone makes a repeat.
    EXPECT_THROW(AnimatorController(Parameters{{"A", Type::Float}, {"A", Type::Int}}, {}), std::invalid_argument);
    EXPECT_THROW(AnimatorController({}, {{"Clip", -0.1f}}), std::invalid_argument);
    // Zero is still a valid length, and two clips may share a name.
    EXPECT_NO_THROW(AnimatorController({}, {{"Clip", 0.0f}, {"Clip", 1.0f}}));
}

TEST(AnimatorControllerTest, ATriggerAlwaysStartsReset) {
    AnimatorControllerParameter trigger{"Hit", Type::Trigger};
    // Set by hand after construction; the constructor must clear it quietly, where the asset
    // loader refuses a default on a trigger with an error.
    trigger.DefaultBool = true;
    const AnimatorController controller({trigger}, {});
    EXPECT_FALSE(controller.Parameters()[0].DefaultBool);
}

}  // namespace
