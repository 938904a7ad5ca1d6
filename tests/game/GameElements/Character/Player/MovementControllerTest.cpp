/*
 * Drives a MovementController through real engine frames with a simulated stick and reads the
 * result off the NavMeshAgent beside it: velocity, speed, angular speed and heading. Each test
 * builds its own SteeringWorld, switches the controller on with Activate(true) where steering is
 * expected, sets the stick and ticks, because input reaches the agent only in a frame. Level
 * starts and target locks arrive through the global events instead, and their effect on the agent
 * is checked right after Raise, with no tick between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameElements/Character/Player/MovementController.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/input/InputComponents.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/navigation/steering/NavMeshAgent.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float DT = 1.0f / 60.0f;
// This and the angular speed repeat the agent's literals in the scene JSON below, so change them
// together.
constexpr float SCENE_SPEED = 4.5f;
constexpr float SCENE_ANGULAR_SPEED = 540.0f;
// Both the action's binding and Stick() use this path; if the two differed, the action would never
// see the value.
const std::string STICK = "<Gamepad>/leftStick";

// The player's steering on its own: the movement action, the agent and the controller on one
// object; the player it resolves stands apart, inactive, and only lends its properties.
class SteeringWorld {
public:
    // The order matters: component types are registered before BuildTree has to create them by
    // name, and the player service, with its properties, is in place before the controller is
    // built and loaded.
    SteeringWorld() {
        engine::RegisterNavigationComponents();
        engine::RegisterInputComponents();
        engine::SceneAssembler::RegisterComponent<MovementController>("MovementController");
        engine::GameObject& player = Scene().CreateGameObject("Player");
        player.SetActive(false);
        Player = &player.AddComponent<PlayerSystem>();
        Properties.Speed = SCENE_SPEED;
        Player->SetPlayerProperties(&Properties);
        ServiceLocator::Register<PlayerSystem>(Player);
        engine::GameObject& steering = engine::SceneAssembler::BuildTree(Scene(), engine::Json::parse(R"({
            "name": "Steering",
            "components": [
                {"type": "InputActionSet", "actions": [{"name": "Move", "binding": ")" + STICK + R"("}]},
                {"type": "NavMeshAgent", "speed": 4.5, "angularSpeed": 540, "acceleration": 8},
                {"type": "MovementController", "_movementInputActionRef": "Move", "_agent": "."}
            ]})"),
                                                                           "Steering.json", nullptr);
        Scene().Load();
        Agent = steering.GetComponent<engine::NavMeshAgent>();
        Controller = steering.GetComponent<MovementController>();
    }

    engine::Scene& Scene() { return _engine.GetScene(); }
    void Stick(Vector2 value) { engine::InputSystem::Current().SetControlValue(STICK, value); }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) _engine.Tick(DT);
    }
    // Yaw in radians, measured from +z towards +x: facing +z gives 0, facing +x gives pi/2.
    float Heading() const {
        const Vector3 f = Agent->GetTransform().Forward();
        return std::atan2(f.x, f.z);
    }

    engine::LogCapture Log;
    PlayerProperties Properties;
    PlayerSystem* Player = nullptr;
    engine::NavMeshAgent* Agent = nullptr;
    MovementController* Controller = nullptr;

private:
    // Declared last and so destroyed first: the scene goes while Properties and Log still exist.
    engine::Engine _engine;
};

void ExpectVelocity(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(MovementController, IsInactiveUntilSwitchedOnAndTheStickDoesNothing) {
    SteeringWorld world;
    EXPECT_FALSE(world.Controller->IsActive());
    world.Stick({1.0f, 0.0f});
    world.Tick(3);
    ExpectVelocity(world.Agent->Velocity(), {0.0f, 0.0f, 0.0f});
}

struct StickCase {
    const char* Name;
    Vector2 Stick;
    Vector3 Velocity;
};

// One process per case: the player service is registered once per run.
class StickTest : public ::testing::TestWithParam<StickCase> {};

// Stick x goes to world x and stick y to world z, each times the speed: {0.6, 0.8} at 4.5 gives
// {2.7, 0, 3.6}.
TEST_P(StickTest, TheStickValueBecomesTheAgentVelocityOnTheGround) {
    const StickCase& c = GetParam();
    SteeringWorld world;
    world.Controller->Activate(true);
    world.Stick(c.Stick);
    world.Tick();  // started
    ExpectVelocity(world.Agent->Velocity(), c.Velocity);
    world.Tick();  // performed, held
    ExpectVelocity(world.Agent->Velocity(), c.Velocity);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(MovementController, StickTest,
                         ::testing::Values(StickCase{"Diagonal", {0.6f, 0.8f}, {2.7f, 0.0f, 3.6f}},
                                           StickCase{"RightIsWorldX", {1.0f, 0.0f}, {4.5f, 0.0f, 0.0f}},
                                           StickCase{"BackIsWorldMinusZ", {0.0f, -1.0f}, {0.0f, 0.0f, -4.5f}},
                                           // not normalised: half the deflection, half the speed
                                           StickCase{"HalfDeflection", {0.3f, 0.4f}, {1.35f, 0.0f, 1.8f}}),
                         [](const ::testing::TestParamInfo<StickCase>& info) { return std::string{info.param.Name}; });

TEST(MovementController, LettingGoStopsOnTheCancelFrameAndLeavesTheAgentAloneWhileWaiting) {
    SteeringWorld world;
    world.Controller->Activate(true);
    world.Stick({1.0f, 0.0f});
    // Two frames take the action past its start into being held, so the zero that follows is a
    // real cancel.
    world.Tick(2);
    world.Stick({0.0f, 0.0f});
    world.Tick();  // cancelled
    ExpectVelocity(world.Agent->Velocity(), {0.0f, 0.0f, 0.0f});

    // Waiting: a velocity given by someone else develops by the agent's own rules.
    world.Agent->SetVelocity({2.0f, 0.0f, 0.0f});
    // A controller that kept writing its zero while waiting would wipe out the 2.0 in this frame.
    world.Tick();
    ExpectVelocity(world.Agent->Velocity(), {2.0f, 0.0f, 0.0f});
    world.Tick();
    // Only the sign is checked, since how fast the agent slows down is its own affair.
    EXPECT_GT(world.Agent->Velocity().x, 0.0f);
}

TEST(MovementController, SwitchedOffTheStickNoLongerSteers) {
    SteeringWorld world;
    world.Controller->Activate(true);
    world.Stick({0.0f, 1.0f});
    world.Tick();
    world.Controller->Activate(false);
    // Clears what the earlier push may have left, so any velocity seen later could only come from
    // the stick.
    world.Agent->SetVelocity({0.0f, 0.0f, 0.0f});
    world.Stick({1.0f, 0.0f});
    world.Tick(3);
    ExpectVelocity(world.Agent->Velocity(), {0.0f, 0.0f, 0.0f});
}

TEST(MovementController, TheSpeedChangesOnlyAtLevelStarts) {
    SteeringWorld world;
    world.Controller->Activate(true);
    PlayerProperties faster;
    faster.Speed = 5.0f;
    world.Player->SetPlayerProperties(&faster);
    world.Stick({1.0f, 0.0f});
    world.Tick();
    // The new properties are already set, yet the stick still yields the old 4.5.
    ExpectVelocity(world.Agent->Velocity(), {SCENE_SPEED, 0.0f, 0.0f});

    Events::GameStates::OnLevelStarted.Raise();
    EXPECT_FLOAT_EQ(world.Agent->Speed(), 5.0f);
    // The stick has not moved since; the held value is applied again with the new speed.
    world.Tick();
    ExpectVelocity(world.Agent->Velocity(), {5.0f, 0.0f, 0.0f});
}

TEST(MovementController, ALockedTargetStopsTheAgentTurningUntilReleased) {
    SteeringWorld world;
    world.Controller->Activate(true);
    const float heading = world.Heading();

    Events::Player::OnLockedTarget.Raise(true);
    // The lock works through the agent's turning rate, leaving its velocity to the stick.
    EXPECT_FLOAT_EQ(world.Agent->AngularSpeed(), 0.0f);
    world.Stick({1.0f, 0.0f});
    // Half a second at 540 degrees per second would allow 270 degrees, far more than the 90 to +x,
    // so an unchanged heading shows that the lock holds.
    world.Tick(30);
    EXPECT_FLOAT_EQ(world.Heading(), heading);  // moves sideways, keeps its facing

    Events::Player::OnLockedTarget.Raise(false);
    EXPECT_FLOAT_EQ(world.Agent->AngularSpeed(), SCENE_ANGULAR_SPEED);
    // The stick is still held right; a quarter turn at the full rate takes about 10 frames, so 30
    // leave room to settle.
    world.Tick(30);
    EXPECT_NEAR(world.Heading(), 1.5707964f, 1e-3f);  // turned to face +x
}

TEST(MovementController, UnsubscribesWhenDisabled) {
    SteeringWorld world;
    world.Controller->SetEnabled(false);
    Events::Player::OnLockedTarget.Raise(true);
    Events::GameStates::OnLevelStarted.Raise();
    // Had the lock been heard while disabled, this would be 0.
    EXPECT_FLOAT_EQ(world.Agent->AngularSpeed(), SCENE_ANGULAR_SPEED);
    world.Controller->SetEnabled(true);
    // A new lock is raised after enabling, to show that the controller has subscribed again.
    Events::Player::OnLockedTarget.Raise(true);
    EXPECT_FLOAT_EQ(world.Agent->AngularSpeed(), 0.0f);
}

}  // namespace
