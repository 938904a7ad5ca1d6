/*
 * Checks how an animator's state moves the drawn shapes of a character without moving the
 * character. The fixture writes a controller and a pose set as assets, builds a hero with a body
 * and a child arm that both follow the hero's animator, and ticks once. A test then fires a
 * trigger, runs part of the one-second clip and compares the shapes' centres with positions worked
 * out by hand. The last test covers bad data: a pose for an unknown state is logged, an unknown
 * curve is thrown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/presentation/PoseSet.h"
#include "engine/presentation/PresentationComponents.h"
#include "engine/presentation/ShapeRenderer.h"
#include "engine/resources/AssetError.h"
#include "game/Data/AssetFolder.h"
#include "support/ThrownMessage.h"

using namespace engine;

namespace {

// A character of a capsule body and an arm held out in front, standing at (2, 0, 3) and
// facing +x; its animator's clips last 1 s, and frames of 1/8 s add up exactly.
class ShapePose : public ::testing::Test {
protected:
    ShapePose() {
        // Component types are registered and both assets written before BuildTree, because the
        // JSON tree names them by type and by path.
        RegisterAnimationComponents();
        RegisterPresentationComponents();
        assets.Write("Animation/Body", R"({"type": "AnimatorController",
            "parameters": [{"name": "Die", "kind": "trigger"}, {"name": "Hit", "kind": "trigger"},
                           {"name": "Lunge", "kind": "trigger"}],
            "clips": [{"name": "Clip", "length": 1.0}],
            "states": [{"name": "Stand"}, {"name": "Dead", "clip": "Clip", "trigger": "Die", "final": true},
                       {"name": "Hurt", "clip": "Clip", "trigger": "Hit"},
                       {"name": "Lunge", "clip": "Clip", "trigger": "Lunge"}]})");
        // "Lunge" gives no curve and is expected to behave as a pulse, out and back. "Stand" has
        // no pose, so the shapes rest in that state.
        assets.Write("Animation/BodyPoses", R"({"type": "PoseSet", "poses": {
            "Dead": {"tilt": -90, "curve": "hold"}, "Hurt": {"tilt": 20, "drop": 0.5, "curve": "recoil"},
            "Lunge": {"reach": 0.6}}})");
        const Json tree = Json::parse(R"({"name": "Hero", "position": [2, 0, 3], "rotation": [0, 90, 0], "components": [
            {"type": "Animator", "controller": "Animation/Body"},
            {"type": "ShapeRenderer", "shape": "Capsule", "size": [0.8, 1.8, 0.8], "center": [0, 0.9, 0],
                "animator": ".", "poses": "Animation/BodyPoses", "pivot": 0.4}],
            "children": [{"name": "Arm", "position": [0, 1.2, 0], "components": [
                {"type": "ShapeRenderer", "shape": "Box", "center": [0, 0, 0.5], "animator": "/",
                 "poses": "Animation/BodyPoses",
                 "pivot": 0.4}]}]})");
        hero = &SceneAssembler::BuildTree(engine.GetScene(), tree, "Hero.json", nullptr);
        engine.GetScene().Load();
        engine.Tick(DT);
    }

    // Column 3 of the placement matrix is its translation, which is the centre of the shape in the
    // world.
    Vector3 Body() const { return Vector3{hero->GetComponent<ShapeRenderer>()->Placement()[3]}; }
    Vector3 Arm() const {
        return Vector3{hero->GetTransform().GetChild(0)->GetComponent<ShapeRenderer>()->Placement()[3]};
    }
    void Play(const char* trigger) { hero->GetComponent<Animator>()->SetTrigger(trigger); }
    // A step of 0.125 is exact in binary, so t meets the limit without rounding: 0.5 s gives
    // exactly 4 ticks and no stray fifth.
    void RunFor(float seconds) {
        for (float t = 0.0f; t < seconds; t += DT) engine.Tick(DT);
    }

    static constexpr float DT = 0.125f;
    Engine engine;
    AssetFolder assets;
    GameObject* hero = nullptr;
};

// Compares with a tolerance, since sines, cosines and matrix products do not give exact floats.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(ShapePose, AtRestTheShapesStandWhereTheirObjectsPutThem) {
    ExpectNear(Body(), {2.0f, 0.9f, 3.0f});
    // The hero's 90 degree turn carries the arm's local z offset of 0.5 onto world x: 2 + 0.5 =
    // 2.5.
    ExpectNear(Arm(), {2.5f, 1.2f, 3.0f});
}

TEST_F(ShapePose, AHeldPoseFallsOverTheClipAboutThePivotAndStaysDown) {
    Play("Die");
    RunFor(0.5f);
    // A quarter of the tilt at half the clip: the fall gathers speed.
    const float sin = std::sin(glm::radians(22.5f));
    const float cos = std::cos(glm::radians(22.5f));
    // The body's centre is 0.9 high and the pivot 0.4, so a radius of 0.5 swings backwards,
    // towards -x. At 22.5 degrees that gives about (1.809, 0.862).
    ExpectNear(Body(), {2.0f - 0.5f * sin, 0.4f + 0.5f * cos, 3.0f});
    RunFor(0.5f);
    // Flat on its back, behind its feet; the arm goes down with it.
    ExpectNear(Body(), {1.5f, 0.4f, 3.0f});
    // The arm turns about the hero's pivot at (2, 0.4), not about its own origin. From there it
    // was 0.5 forward and 0.8 up; a quarter turn back makes that 0.8 behind and 0.5 up, so (1.2,
    // 0.9).
    ExpectNear(Arm(), {1.2f, 0.9f, 3.0f});
    RunFor(3.0f);
    ExpectNear(Body(), {1.5f, 0.4f, 3.0f});
    ExpectNear(hero->GetTransform().Position(), {2.0f, 0.0f, 3.0f});  // the character itself stays

    // "Dead" is a final state and holds its pose however long it runs; switching the object off
    // and on puts the animator back at rest.
    hero->SetActive(false);
    hero->SetActive(true);
    ExpectNear(Body(), {2.0f, 0.9f, 3.0f});
}

TEST_F(ShapePose, APulseGoesThereAndBackAndARecoilStartsFull) {
    Play("Lunge");
    ExpectNear(Body(), {2.0f, 0.9f, 3.0f});
    RunFor(0.5f);
    // The middle of the clip is the peak of the pulse: the full reach of 0.6 along the facing
    // direction, 2 + 0.6.
    ExpectNear(Body(), {2.6f, 0.9f, 3.0f});
    RunFor(0.5f);
    ExpectNear(Body(), {2.0f, 0.9f, 3.0f});

    Play("Hit");
    const float sin = std::sin(glm::radians(20.0f));
    const float cos = std::cos(glm::radians(20.0f));
    // Read with no tick after the trigger, so the state must change at once and the recoil begin
    // at full strength: 20 degrees of tilt and the whole drop of 0.5.
    ExpectNear(Body(), {2.0f + 0.5f * sin, 0.4f + 0.5f * cos - 0.5f, 3.0f});
    RunFor(0.5f);
    // Half the clip leaves a quarter of the recoil, (1 - 0.5) squared: 20 / 4 = 5 degrees of tilt
    // and 0.5 / 4 = 0.125 of drop.
    const float quarterSin = std::sin(glm::radians(5.0f));
    const float quarterCos = std::cos(glm::radians(5.0f));
    ExpectNear(Body(), {2.0f + 0.5f * quarterSin, 0.4f + 0.5f * quarterCos - 0.125f, 3.0f});
}

TEST_F(ShapePose, APoseMustNameAStateOfTheAnimatorAndACurveItKnows) {
    LogCapture log;
    assets.Write("Animation/Fallen", R"({"type": "PoseSet", "poses": {"Fallen": {"tilt": -90}}})");
    Scene& scene = engine.GetScene();
    scene.BeginBatch();  // as a template is instantiated: built and wired, then created
    GameObject& other = SceneAssembler::BuildTree(scene, Json::parse(R"({"name": "Other", "components": [
        {"type": "Animator", "controller": "Animation/Body"},
        {"type": "ShapeRenderer", "shape": "Box", "animator": ".", "poses": "Animation/Fallen"}]})"),
                                                  "Other.json", nullptr);
    scene.EndBatch(&other);
    // The whole list is compared, so this must be the one error logged since the capture began.
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>{"ShapeRenderer: the animator has no state 'Fallen' for its pose."});

    const std::string file =
        assets.Write("Animation/Bad", R"({"type": "PoseSet", "poses": {"Dead": {"curve": "fall"}}})");
    // Write returns the file name that the message must start with, followed by the path of the
    // field inside the JSON.
    EXPECT_EQ(ThrownMessage<AssetError>([] { Resources::Load<PoseSet>("Animation/Bad"); }),
              file + ": field 'poses.Dead.curve' must be hold, pulse or recoil, not 'fall'");
}

}  // namespace
