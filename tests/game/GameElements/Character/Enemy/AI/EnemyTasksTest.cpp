/*
 * Runs enemies through their behaviour tree in a simulated world and checks attacking, re-pathing,
 * walking and turning. A test places the player, spawns enemies, advances time in fixed frames and
 * then reads the blackboard, the agent or the strikes recorded on the player. Settings are shared
 * by all enemies of a world, so a test that needs other values changes them before it spawns. The
 * final fixture evaluates two gate tasks directly on a separate blackboard, which isolates each
 * condition from the rest of the tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameElements/Character/Enemy/AI/EnemyBehaviourTree.h"
#include "GameElements/Character/Enemy/AI/Tasks/CheckForAttack.h"
#include "GameElements/Character/Enemy/AI/Tasks/CheckForDestinationUpdateRate.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "Settings/EnemySettings.h"
#include "Utilities/ServiceLocator.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/steering/NavMeshAgent.h"
#include "game/GameElements/Character/Enemy/EnemyWorld.h"

using engine::Vector3;
using BehaviourTree::NodeState;

namespace {

constexpr float HIT_TIME = 0.45f;  // Attack1 of the Normal enemy, played at its own speed
constexpr float COOL_DOWN = 1.2f;  // the Normal enemy's attack rate

class EnemyTasksTest : public ::testing::Test {
protected:
    EnemyTasksTest() {
        // These values are exact in binary, as is the frame of 1/64 s, so the re-path tests can
        // count exact frames. The interval grows with the squared distance: 0.25 + 0.25 * d² / 64,
        // up to 8 units.
        world.Settings.AgentSetDestinationMinRate = 0.25f;
        world.Settings.AgentSetDestinationMaxRate = 0.5f;
        world.Settings.AgentMaxDistanceForMaxUpdateRate = 8.0f;
        // Starts the world after the update rates have been set, so nothing runs on other values.
        world.Start();
    }

    // Hold keeps the enemy where it was placed, so distances stay as the test set them. It still
    // turns, attacks and sends destinations.
    Enemy& SpawnHeld(Vector3 position = engine::Vectors::Zero) {
        Enemy& enemy = world.Spawn(position);
        EnemyWorld::Hold(enemy);
        return enemy;
    }
    // A reference to the live blackboard, so a test can keep it and see new values after each
    // tick.
    static const EnemyBehaviourTree::BlackBoard& BlackBoardOf(const Enemy& enemy) {
        return enemy.GetBehaviourTree().GetBlackBoard();
    }
    static Vector3 Destination(const Enemy& enemy) { return EnemyWorld::Agent(enemy).Destination(); }
    int Strikes() const { return static_cast<int>(world.Player->Strikes.size()); }

    EnemyWorld world;
};

// ---- Attack ----

TEST_F(EnemyTasksTest, AttackStrikesAtTheHitTimeAndWaitsForTheCoolDown) {
    world.PlacePlayer({0.0f, 0.0f, 1.5f});  // exactly at attack range
    Enemy& enemy = SpawnHeld();
    world.Tick();
    // Taken after the tick in which the attack began; the waits below are measured from here.
    const double attackStart = world.Now();
    EXPECT_FALSE(BlackBoardOf(enemy).IsAttackCooldownEnd);
    EXPECT_TRUE(enemy.GetComponent<engine::Animator>()->GetBool("Attack"));
    EXPECT_EQ(enemy.GetComponent<engine::Animator>()->GetInteger("AttackType"), 1);

    // The 0.45 s are 28.8 frames, so the blow falls on the 29th. This stops just before it, and
    // the two ticks that follow step over it.
    world.RunFor(HIT_TIME - EnemyWorld::DT);
    EXPECT_EQ(Strikes(), 0);
    world.Tick(2);
    ASSERT_EQ(Strikes(), 1);
    const StrikeTarget::Strike& strike = world.Player->Strikes.front();
    EXPECT_EQ(strike.Damage, enemy.Data->Damage);
    EXPECT_FLOAT_EQ(strike.Direction.z, enemy.Forward().z);
    EXPECT_FALSE(strike.Speed.has_value());
    EXPECT_NEAR(strike.Time - attackStart, HIT_TIME, 2 * EnemyWorld::DT);

    // The next attack starts when the cool-down ends, and strikes one wind-up later.
    world.RunFor(COOL_DOWN + HIT_TIME - static_cast<float>(world.Now() - attackStart) - 2 * EnemyWorld::DT);
    EXPECT_EQ(Strikes(), 1);
    world.RunFor(4 * EnemyWorld::DT);
    EXPECT_EQ(Strikes(), 2);
}

TEST_F(EnemyTasksTest, AnAttackPlaysItsStateForTheAttacksClip) {
    world.PlacePlayer({0.0f, 0.0f, 1.5f});
    Enemy& enemy = SpawnHeld();
    const engine::Animator& animator = *enemy.GetComponent<engine::Animator>();
    world.Tick();
    ASSERT_EQ(animator.CurrentStateInfo().State->Name, "Attack1");
    // The Normal enemy's rate is above a second, so its 1 s clip plays at its own speed.
    world.RunFor(0.5f);
    // The clip lasts 1 s, so normalised time equals the seconds played; the tolerance is one
    // frame.
    EXPECT_NEAR(animator.CurrentStateInfo().NormalizedTime, 0.5f, EnemyWorld::DT);
    world.RunFor(0.5f);
    EXPECT_EQ(animator.CurrentStateInfo().State->Name, "Locomotion");
}

TEST_F(EnemyTasksTest, OutOfRangeNoAttackStarts) {
    world.PlacePlayer({0.0f, 0.0f, 1.51f});
    Enemy& enemy = SpawnHeld();
    // Longer than a cool-down, so the flag alone could have been cleared and set again by then.
    // The strike count rules that out.
    world.RunFor(2.0f);
    EXPECT_TRUE(BlackBoardOf(enemy).IsAttackCooldownEnd);
    EXPECT_EQ(Strikes(), 0);
}

TEST_F(EnemyTasksTest, StrikeNeedsTheEnemyToFaceThePlayer) {
    struct FacingCase {
        float Degrees;
        bool Strikes;
    };
    world.Settings.RotationSpeed = 0.0f;  // the enemy keeps the facing it was given
    world.PlacePlayer({0.0f, 0.0f, 1.0f});
    // The limit lies between 9.5 and 11 degrees and applies to both sides.
    for (const FacingCase& c :
         std::vector<FacingCase>{{0.0f, true}, {9.0f, true}, {-9.5f, true}, {11.0f, false}, {90.0f, false}}) {
        SCOPED_TRACE(c.Degrees);
        // The world is shared by all cases, so strikes from the previous one have to be dropped.
        world.Player->Strikes.clear();
        Enemy& enemy = SpawnHeld();
        enemy.SetRotation(engine::Math::Euler(0.0f, c.Degrees, 0.0f));
        // Long enough for the strike but well inside the 1.2 s cool-down, so the flag must still
        // be false.
        world.RunFor(HIT_TIME + 0.1f);
        EXPECT_EQ(Strikes(), c.Strikes ? 1 : 0);
        EXPECT_FALSE(BlackBoardOf(enemy).IsAttackCooldownEnd);  // the cool-down runs either way
        world.Despawn(enemy);
    }
}

TEST_F(EnemyTasksTest, NoStrikeLandsAfterTheEnemyWasReturned) {
    world.PlacePlayer({0.0f, 0.0f, 1.0f});
    Enemy& enemy = SpawnHeld();
    world.RunFor(0.25f);  // winding up
    // Returned and handed out again within one frame: the old wind-up must not strike.
    world.Despawn(enemy);
    Enemy& again = world.Spawn();
    EnemyWorld::Hold(again);
    EXPECT_TRUE(BlackBoardOf(again).IsAttackCooldownEnd);  // a cool-down cut short does not carry over
    // The old wind-up would have ended 0.45 s after its start, and by now 0.25 + 0.3 = 0.55 s have
    // passed. The new enemy is only 0.3 s into its own.
    world.RunFor(0.3f);
    EXPECT_EQ(Strikes(), 0);
    world.RunFor(0.3f);
    EXPECT_EQ(Strikes(), 1);  // the new life's own attack

    // Returned while its cool-down is still running. Cutting that wait short must neither start
    // another attack nor log an error.
    world.Despawn(again);
    world.RunFor(2.0f);
    EXPECT_EQ(Strikes(), 1);
    EXPECT_TRUE(world.Log.Lines(engine::LogLevel::Error).empty());
}

TEST_F(EnemyTasksTest, EnemyThatDiesDuringItsWindUpStillStrikes) {
    world.PlacePlayer({0.0f, 0.0f, 1.0f});
    Enemy& enemy = SpawnHeld();
    world.Tick();
    // Death alone does not cancel the pending strike, unlike returning the enemy to the pool in
    // the test above.
    enemy.TakeDamage(enemy.Data->MaxHealth, engine::Vectors::Forward, 10.0f);
    ASSERT_FALSE(enemy.IsAlive());
    world.RunFor(HIT_TIME);
    EXPECT_EQ(Strikes(), 1);
}

TEST_F(EnemyTasksTest, WindUpLongerThanTheCoolDownLetsTwoStrikesPend) {
    world.Settings.HitTimePerAnimation = {{EnemyAttackType::Attack1, 2.0f}};
    world.PlacePlayer({0.0f, 0.0f, 1.0f});
    SpawnHeld();
    // The attacks start at about 0 and 1.2 s and land at about 2.0 and 3.2 s. The run ends near
    // 3.3 s, before the third attack, begun near 2.4 s, can land.
    world.RunFor(COOL_DOWN + 0.1f);  // the second attack has started, no strike yet
    EXPECT_EQ(Strikes(), 0);
    world.RunFor(2.0f);
    EXPECT_EQ(Strikes(), 2);
}

TEST_F(EnemyTasksTest, MissingHitTimeAbandonsTheStrikeWithAnErrorButCoolsDown) {
    world.Settings.HitTimePerAnimation.clear();
    world.PlacePlayer({0.0f, 0.0f, 1.0f});
    Enemy& enemy = SpawnHeld();
    world.Tick();
    EXPECT_FALSE(BlackBoardOf(enemy).IsAttackCooldownEnd);
    // The error is raised once per attack and not per frame, so the second one below proves that a
    // second attack began.
    ASSERT_EQ(world.Log.Lines(engine::LogLevel::Error).size(), 1u);
    world.RunFor(COOL_DOWN + EnemyWorld::DT);
    EXPECT_EQ(Strikes(), 0);
    EXPECT_EQ(world.Log.Lines(engine::LogLevel::Error).size(), 2u);  // the next attack began
}

// ---- Re-path ----

TEST_F(EnemyTasksTest, DestinationIsSentOncePerIntervalAndOnlyWhenItChanged) {
    world.PlacePlayer({0.0f, 0.0f, 4.0f});  // facing away: the destination is the player
    Enemy& enemy = SpawnHeld();
    const auto& blackBoard = BlackBoardOf(enemy);
    // The gate opens when the elapsed time equals the interval, so frame 16 passes and frame 15
    // does not.
    world.Tick(15);  // 15/64 s: the spawn's interval of 0.25 s has not passed since time 0
    EXPECT_FLOAT_EQ(blackBoard.LastDestinationUpdateTime, 0.0f);
    world.Tick();  // exactly 0.25 s
    EXPECT_FLOAT_EQ(blackBoard.LastDestinationUpdateTime, 0.25f);
    EXPECT_EQ(Destination(enemy), Vector3(0.0f, 0.0f, 4.0f));
    // 0.25 + 0.25 * 16 / 64
    EXPECT_FLOAT_EQ(blackBoard.DestinationUpdateRate, 0.3125f);

    // The interval of 0.3125 s is 20 frames, so it has passed 5 frames ago. An unchanged
    // destination does not restart it.
    world.Tick(25);  // the gate is open again, but nothing has changed
    EXPECT_FLOAT_EQ(blackBoard.LastDestinationUpdateTime, 0.25f);

    world.PlacePlayer({0.0f, 0.0f, 2.0f});
    // Because the gate stayed open, a moved player is picked up in the very next frame. The
    // shorter distance of 2 then gives an interval of 0.265625 s.
    world.Tick();
    EXPECT_EQ(Destination(enemy), Vector3(0.0f, 0.0f, 2.0f));
    const float sentAt = static_cast<float>(world.Now());
    EXPECT_FLOAT_EQ(blackBoard.LastDestinationUpdateTime, sentAt);
    EXPECT_FLOAT_EQ(blackBoard.DestinationUpdateRate, 0.25f + 0.25f * 4.0f / 64.0f);

    world.PlacePlayer({1.0f, 0.0f, 2.0f});
    world.Tick(16);  // 0.25 s: one frame short of 0.265625
    EXPECT_EQ(Destination(enemy), Vector3(0.0f, 0.0f, 2.0f));
    // Frame 17 is exactly 17 / 64 = 0.265625 s after the last update.
    world.Tick();
    EXPECT_EQ(Destination(enemy), Vector3(1.0f, 0.0f, 2.0f));
}

TEST_F(EnemyTasksTest, DestinationDependsOnWhereThePlayerFaces) {
    struct FacingCase {
        const char* Name;
        Vector3 PlayerForward;
        Vector3 Destination;
    };
    // Facing the enemy moves the goal 1.1 units in front of the player, from z 4.0 to 2.9. A
    // forward with even a slight component away from the enemy already counts as facing away.
    const std::vector<FacingCase> cases{
        {"toward the enemy: in front of the gun", {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 2.9f}},
        {"away", {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 4.0f}},
        {"sideways, a little away", {1.0f, 0.0f, 0.05f}, {0.0f, 0.0f, 4.0f}},
    };
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        world.PlacePlayer({0.0f, 0.0f, 4.0f}, c.PlayerForward);
        Enemy& enemy = SpawnHeld();
        // Longer than the largest interval of 0.5 s, so a destination has been sent whatever the
        // distance.
        world.RunFor(0.6f);
        const Vector3 destination = Destination(enemy);
        EXPECT_NEAR(destination.x, c.Destination.x, 1e-5f);
        EXPECT_NEAR(destination.z, c.Destination.z, 1e-5f);
        world.Despawn(enemy);
    }
}

// Ten enemies sent at a player that stands its ground: they give way to it and to each other,
// stand round it at their reach, none inside another, and strike from there.
TEST_F(EnemyTasksTest, EnemiesGatherInARingAtTheirReachAndStrikeFromThere) {
    constexpr int COUNT = 10;
    world.BuildGround({-15.0f, -15.0f}, {15.0f, 15.0f});
    world.PlacePlayer({0.0f, 0.0f, 0.0f});
    engine::NavMeshAgent& playerAgent = *world.Player->GetComponent<engine::NavMeshAgent>();
    playerAgent.SetAvoidancePriority(0);  // as the shipped player's
    std::vector<Enemy*> enemies;
    // Spreads the enemies evenly on a circle of radius 6, far outside their reach. They are not
    // held, so they have to walk in.
    for (int i = 0; i < COUNT; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / COUNT;
        enemies.push_back(&world.Spawn({6.0f * std::cos(angle), 0.0f, 6.0f * std::sin(angle)}));
    }
    world.RunFor(6.0f);

    // Two radii is the distance at which two agents touch; 0.05 allows for a slight overlap.
    const float touching = 2.0f * EnemyWorld::Agent(*enemies.front()).Radius() - 0.05f;
    int inReach = 0;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const Enemy& enemy = *enemies[i];
        const float fromPlayer = engine::Math::Distance(enemy.Position(), world.Player->Position());
        EXPECT_GT(fromPlayer, EnemyWorld::Agent(enemy).Radius() + playerAgent.Radius() - 0.05f);
        inReach += fromPlayer <= enemy.Data->AttackRange ? 1 : 0;
        for (std::size_t j = i + 1; j < enemies.size(); ++j)
            EXPECT_GT(engine::Math::Distance(enemy.Position(), enemies[j]->Position()), touching);
    }
    // As many as stand round it side by side.
    EXPECT_GE(inReach, 6);
    // Counts the strikes of all enemies together, so it demands an average of two for each one in
    // reach and not two from each.
    EXPECT_GE(Strikes(), 2 * inReach);
}

TEST_F(EnemyTasksTest, OffTheMeshTheEnemyWalksStraightAheadAtItsAgentSpeed) {
    world.Settings.RotationSpeed = 0.0f;
    world.PlacePlayer({30.0f, 0.0f, 0.0f});
    Enemy& enemy = world.Spawn();
    // No ground was built, so there is no mesh. The player stands along +x and turning is off, so
    // moving along +z shows that the enemy follows its own facing and not the player.
    world.RunFor(1.0f);
    EXPECT_FALSE(EnemyWorld::Agent(enemy).Enabled());
    EXPECT_NEAR(enemy.Position().z, enemy.AgentSpeed(), 1e-4f);
    EXPECT_NEAR(enemy.Position().x, 0.0f, 1e-6f);
}

// A wave places its enemies up to its radius above or below the floor, and the facing leans
// towards the player's height: the walk keeps to the ground wherever the mesh reaches.
TEST_F(EnemyTasksTest, OffTheMeshRangeTheStraightWalkKeepsToTheGround) {
    world.BuildGround({-10.0f, -10.0f}, {10.0f, 40.0f});
    world.PlacePlayer({0.0f, 0.0f, 30.0f});
    for (const float height : {2.4f, -2.4f}) {
        SCOPED_TRACE(height);
        Enemy& enemy = world.Spawn({0.0f, height, 0.0f});
        world.Tick();
        Vector3 ground;
        // The search range of 1 is less than the spawn height of 2.4, so this succeeds only if the
        // first frame has already brought the enemy to the ground.
        ASSERT_TRUE(engine::NavMesh::SamplePosition(enemy.Position(), ground, 1.0f));
        EXPECT_NEAR(enemy.Position().y, ground.y, 1e-4f);
        world.RunFor(1.0f);
        // The agent is still off although there is mesh below, so it is the straight walk itself
        // that holds the height.
        EXPECT_FALSE(EnemyWorld::Agent(enemy).Enabled());
        EXPECT_NEAR(enemy.Position().y, ground.y, 1e-4f);
        EXPECT_GT(enemy.Position().z, 0.8f * enemy.AgentSpeed());
        world.Despawn(enemy);
    }
}

// ---- Turning ----

TEST_F(EnemyTasksTest, EnemyTurnsTowardThePlayerByALinearBlendEachFrame) {
    world.PlacePlayer({4.0f, 0.0f, 0.0f});
    Enemy& enemy = SpawnHeld();
    world.Tick();
    // A normalised linear blend of identity and a quarter turn, by 10 / 64.
    const float t = 10.0f * EnemyWorld::DT;
    const float half = std::atan2(t * std::sin(0.25f * 3.14159265f), (1.0f - t) + t * std::cos(0.25f * 3.14159265f));
    const float expected = 2.0f * half * 57.29578f;
    EXPECT_NEAR(engine::Math::Angle(enemy.Rotation(), engine::IdentityRotation()), expected, 0.05f);
    world.RunFor(1.0f);
    EXPECT_NEAR(engine::Math::Angle(enemy.Rotation(), engine::Math::LookRotation({1.0f, 0.0f, 0.0f})), 0.0f, 0.1f);

    // All three axes: a player above makes the enemy pitch up.
    world.PlacePlayer(enemy.Position() + Vector3{4.0f, 4.0f, 0.0f});
    world.RunFor(1.0f);
    // An offset of 4 sideways and 4 up is a 45 degree pitch, whose sine is the square root of 0.5.
    EXPECT_NEAR(enemy.Forward().y, std::sqrt(0.5f), 1e-3f);
}

// ---- Gates on a blackboard of their own ----

class EnemyGateTest : public EnemyTasksTest {
protected:
    // The player is moved 100 units away before any frame runs, so the enemy's own tree starts no
    // attack while time advances.
    EnemyGateTest() : enemy(SpawnHeld()) {
        world.PlacePlayer({0.0f, 0.0f, 100.0f});
        params = {&enemy, &EnemyWorld::Agent(enemy), enemy.Animator};
        world.Tick(64);  // game time 1.0
    }

    Enemy& enemy;
    EnemyBehaviourTree::TreeParams params;
    // Separate from the enemy's own blackboard, so the world's ticks do not overwrite what a test
    // puts here.
    EnemyBehaviourTree::BlackBoard blackBoard;
    // Keeps the addresses of params and blackBoard, so it sees params once the constructor body
    // fills them. The services are resolved during member initialisation, which runs after the
    // base constructor has started the world.
    const EnemyBehaviourTree::TaskContext context{&params, &blackBoard, ServiceLocator::Resolve<PlayerSystem>(),
                                                  ServiceLocator::Resolve<EnemySettings>()};
};

TEST_F(EnemyGateTest, AttackGate) {
    struct Case {
        const char* Name;
        bool PlayerAlive;
        bool CooldownEnd;
        float DistanceSqr;
        NodeState Result;
    };
    // The range check includes its limit: 1.5² = 2.25 passes and 2.26 fails. The last two cases
    // are well within range, so just the flag under test can make them fail.
    const std::vector<Case> cases{
        {"in range", true, true, 2.25f, NodeState::SUCCESS},
        {"just beyond", true, true, 2.26f, NodeState::FAILURE},
        {"cooling down", true, false, 1.0f, NodeState::FAILURE},
        {"player dead", false, true, 1.0f, NodeState::FAILURE},
    };
    CheckForAttack gate{context, engine::CancellationTokenSource{}};
    blackBoard._AttackRangeSqr = 2.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        blackBoard.IsPlayerAlive = c.PlayerAlive;
        blackBoard.IsAttackCooldownEnd = c.CooldownEnd;
        // The distance is put on the y axis, so the gate has to take height into account as well.
        blackBoard.CurrentPlayerDistance = {0.0f, std::sqrt(c.DistanceSqr), 0.0f};
        EXPECT_EQ(gate.Evaluate(), c.Result);
    }
}

TEST_F(EnemyGateTest, RepathGate) {
    struct Case {
        const char* Name;
        bool OnNavMesh;
        float LastUpdate;
        bool AgentOn;
        bool PlayerAlive;
        NodeState Result;
    };
    // Game time is 1.0 and the interval 0.5.
    const std::vector<Case> cases{
        {"off the mesh, whatever else", false, 1.0f, false, false, NodeState::SUCCESS},
        {"interval just elapsed", true, 0.5f, true, true, NodeState::SUCCESS},
        {"interval not elapsed", true, 0.515625f, true, true, NodeState::FAILURE},
        {"agent off", true, 0.0f, false, true, NodeState::FAILURE},
        {"player dead", true, 0.0f, true, false, NodeState::FAILURE},
    };
    CheckForDestinationUpdateRate gate{context, engine::CancellationTokenSource{}};
    blackBoard.DestinationUpdateRate = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        blackBoard.IsOnNavMesh = c.OnNavMesh;
        blackBoard.LastDestinationUpdateTime = c.LastUpdate;
        // Switches the world's real agent, since this state is read from the component and not
        // from the blackboard. No tick follows, so game time stays at 1.0: 1.0 - 0.515625 is one
        // frame short of 0.5.
        EnemyWorld::Agent(enemy).SetEnabled(c.AgentOn);
        blackBoard.IsPlayerAlive = c.PlayerAlive;
        EXPECT_EQ(gate.Evaluate(), c.Result);
    }
}

}  // namespace
