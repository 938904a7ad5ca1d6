/*
 * Checks how CharacterAnimatorController turns an agent's velocity into the MoveSpeed and
 * Direction parameters. Each test builds a character, moves its agent for a number of frames and
 * compares the animator's values with ones worked out by hand. Long runs show the targets
 * themselves, single frames show the smoothing step, and the rest covers initialisation and the
 * aim and dead flags.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameElements/Character/Animators/AnimatedCharacter.h"
#include "engine/core/Transform.h"

using engine::Vector3;

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr float MAX_SPEED = 4.0f;

// One engine runs at a time, so every character lives in a scope of its own.
struct Player : AnimatedCharacter<CharacterAnimatorController> {
    explicit Player(float maxSpeed = MAX_SPEED, const std::string& driverData = "")
        : AnimatedCharacter("[]", driverData) {
        // Runs after the base constructor, which is what sets Driver.
        Driver->Initialize(maxSpeed);
    }
};

TEST(CharacterAnimatorControllerTest, ParametersApproachTheAgentsMotionRelativeToTheFacing) {
    struct Case {
        const char* Name;
        float FacingYaw;  // degrees about y
        Vector3 Velocity;
        float MoveSpeed;
        float Direction;
    };
    // MoveSpeed is the length of the velocity over the top speed; Direction is the facing dotted
    // with the normalised velocity. For (0, 2.4, 3.2) the length is 4, giving a speed of 1 and a
    // direction of 3.2 / 4 = 0.8. At yaw 180 the character faces -z, so (3, 0, 3) gives -3 /
    // sqrt(18), which is -sqrt(0.5).
    const Case cases[] = {
        {"straight ahead at full speed", 0.0f, {0.0f, 0.0f, MAX_SPEED}, 1.0f, 1.0f},
        {"straight backwards", 0.0f, {0.0f, 0.0f, -2.0f}, 0.5f, -1.0f},
        {"sideways", 0.0f, {MAX_SPEED, 0.0f, 0.0f}, 1.0f, 0.0f},
        {"ahead of a character facing +x", 90.0f, {1.0f, 0.0f, 0.0f}, 0.25f, 1.0f},
        {"at twice the top speed, not clamped", 0.0f, {0.0f, 0.0f, 2.0f * MAX_SPEED}, 2.0f, 1.0f},
        {"with a vertical part, which counts", 0.0f, {0.0f, 2.4f, 3.2f}, 1.0f, 0.8f},
        {"diagonally backwards", 180.0f, {3.0f, 0.0f, 3.0f}, std::sqrt(18.0f) / MAX_SPEED, -std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        Player fresh;
        fresh.Driver->GetTransform().SetRotation(engine::Math::Euler(0.0f, c.FacingYaw, 0.0f));
        // Ten seconds of frames. The slower value keeps 95% of its distance each frame, so what
        // remains is far below the tolerance.
        fresh.Move(c.Velocity, DT, 600);
        EXPECT_NEAR(fresh.MoveSpeed(), c.MoveSpeed, 1e-4f) << c.Name;
        EXPECT_NEAR(fresh.Direction(), c.Direction, 1e-4f) << c.Name;
    }
}

TEST(CharacterAnimatorControllerTest, AnAgentStandingStillBringsBothParametersBackToZero) {
    Player character;
    character.Move({0.0f, 0.0f, MAX_SPEED}, DT, 120);
    ASSERT_GT(character.MoveSpeed(), 0.9f);
    ASSERT_GT(character.Direction(), 0.9f);
    character.Move(engine::Vectors::Zero, DT, 600);
    EXPECT_NEAR(character.MoveSpeed(), 0.0f, 1e-4f);
    EXPECT_NEAR(character.Direction(), 0.0f, 1e-4f);
}

TEST(CharacterAnimatorControllerTest, EachFrameStepsAFixedShareOfTheWayTowardsTheTargets) {
    struct Case {
        float Dt;
        float MoveSpeed;  // share of the way after one frame from 0 towards 1
        float Direction;
    };
    // The defaults 3 and 7 per second; frames of 1/3 s and 1/7 s or longer land on the target.
    const Case cases[] = {
        {DT, 3.0f / 60.0f, 7.0f / 60.0f},
        {0.2f, 0.6f, 1.0f},
        {0.5f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Player fresh;
        fresh.Move({0.0f, 0.0f, MAX_SPEED}, c.Dt);
        EXPECT_NEAR(fresh.MoveSpeed(), c.MoveSpeed, 1e-5f) << c.Dt;
        EXPECT_NEAR(fresh.Direction(), c.Direction, 1e-5f) << c.Dt;
    }
}

TEST(CharacterAnimatorControllerTest, TheEditorsSmoothingPowersReplaceTheDefaults) {
    Player tuned{MAX_SPEED, R"(, "_speedSmoothingPower": 6.0, "_walkDirectionSmoothingPower": 1.5)"};
    // One frame of 0.1 s gives 6 * 0.1 = 0.6 and 1.5 * 0.1 = 0.15, which also shows that each
    // power reaches its own parameter.
    tuned.Move({0.0f, 0.0f, MAX_SPEED}, 0.1f);
    EXPECT_NEAR(tuned.MoveSpeed(), 0.6f, 1e-5f);
    EXPECT_NEAR(tuned.Direction(), 0.15f, 1e-5f);
}

TEST(CharacterAnimatorControllerTest, ATinyVelocityHasNoDirectionButStillASpeed) {
    struct Case {
        float Magnitude;
        float Direction;
    };
    // 1e-5 is the last magnitude without a direction; twice that already has one.
    const Case cases[] = {{1e-5f, 0.0f}, {5e-6f, 0.0f}, {2e-5f, 1.0f}};
    for (const Case& c : cases) {
        // The top speed is as tiny as the velocities, so the expected speeds are 1, 0.5 and 2 and
        // cannot be mistaken for zero.
        Player fresh{1e-5f};
        // A frame long enough to land on both targets.
        fresh.Move({0.0f, 0.0f, c.Magnitude}, 0.5f);
        EXPECT_FLOAT_EQ(fresh.Direction(), c.Direction) << c.Magnitude;
        EXPECT_NEAR(fresh.MoveSpeed(), c.Magnitude / 1e-5f, 1e-4f) << c.Magnitude;
    }
}

// The controller keeps its smoothed values itself instead of reading them back from the animator,
// so a rebind does not restart the smoothing.
TEST(CharacterAnimatorControllerTest, InitializeRebindsButTheSmoothedValuesCarryOn) {
    Player character;
    character.Move({0.0f, 0.0f, MAX_SPEED}, DT, 10);
    const float speedBefore = character.MoveSpeed();
    const float directionBefore = character.Direction();
    character.Driver->SetDead(true);
    character.Driver->SetAim(true);

    character.Driver->Initialize(2.0f * MAX_SPEED);

    // The rebind returned every parameter to its default...
    EXPECT_FLOAT_EQ(character.MoveSpeed(), 0.0f);
    EXPECT_FALSE(character.Animator->GetBool("IsDead"));
    EXPECT_FLOAT_EQ(character.Animator->GetFloat("IsAiming"), 0.0f);
    // ...while the next frame goes on from the values last sent, towards the new scale.
    character.Move({0.0f, 0.0f, MAX_SPEED}, DT);
    // With the top speed doubled, the same velocity aims at 0.5. After ten frames the speed was
    // about 0.40, so it moves to about 0.406; a restart from zero would give 0.025.
    EXPECT_NEAR(character.MoveSpeed(), speedBefore + (0.5f - speedBefore) * 0.05f, 1e-6f);
    EXPECT_NEAR(character.Direction(), directionBefore + (1.0f - directionBefore) * 7.0f / 60.0f, 1e-6f);
}

// No frame runs between the calls and the checks: both setters write to the animator at once,
// without smoothing.
TEST(CharacterAnimatorControllerTest, AimIsAFloatAndDeadABool) {
    Player character;
    character.Driver->SetAim(true);
    EXPECT_FLOAT_EQ(character.Animator->GetFloat("IsAiming"), 1.0f);
    character.Driver->SetAim(false);
    EXPECT_FLOAT_EQ(character.Animator->GetFloat("IsAiming"), 0.0f);
    character.Driver->SetDead(true);
    EXPECT_TRUE(character.Animator->GetBool("IsDead"));
    character.Driver->SetDead(false);
    EXPECT_FALSE(character.Animator->GetBool("IsDead"));
    EXPECT_TRUE(character.Log.Lines().empty());
}

TEST(CharacterAnimatorControllerTest, BeforeInitializeTheSpeedStaysZeroRatherThanUndefined) {
    AnimatedCharacter<CharacterAnimatorController> uninitialized;
    uninitialized.Move({0.0f, 0.0f, 3.0f}, DT, 5);
    EXPECT_FLOAT_EQ(uninitialized.MoveSpeed(), 0.0f);
    uninitialized.Driver->Initialize(3.0f);
    uninitialized.Move({0.0f, 0.0f, 3.0f}, DT);
    // One step of 3 / 60 from zero. An undefined value from the frames before Initialize would
    // have been carried into this result.
    EXPECT_NEAR(uninitialized.MoveSpeed(), 0.05f, 1e-6f);
}

}  // namespace
