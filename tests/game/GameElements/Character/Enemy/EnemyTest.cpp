/*
 * Drives pooled enemies through hits, pushes, deaths and respawns one frame at a time and checks
 * what each leaves behind. The EnemyTest fixture starts an EnemyWorld, spawns a normal enemy at
 * the origin and sets its agent speed to zero, so its position changes only through pushes and
 * respawns. Tests call TakeDamage, run frames, then read position, agent, health, animator and
 * arena. Deaths are counted in EnemyWorld's statics, which every new world resets. The EnemyKinds
 * tests build their own world because they need other types or data changed before Start.
 */
#include "GameElements/Character/Enemy/Enemy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameElements/Character/Animators/EnemyAnimatorController.h"
#include "engine/animation/Animator.h"
#include "engine/memory/Arena.h"
#include "engine/physics/Rigidbody.h"
#include "engine/presentation/ShapeRenderer.h"
#include "engine/resources/Resources.h"
#include "game/GameElements/Character/Enemy/EnemyWorld.h"

using engine::Vector3;

namespace {

constexpr float HIT_SPEED = 10.0f;  // with impulse distance 1 and mass 1: 1 unit over 3 s
constexpr Vector3 RIGHT{1.0f, 0.0f, 0.0f};
constexpr Vector3 FORWARD{0.0f, 0.0f, 1.0f};

// Compares axis by axis. The default tolerance suits pushes that have ended; checks taken in
// mid-push pass a wider one.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Far from the player, so that the tree keeps the agent off and only the pushes move it.
class EnemyTest : public ::testing::Test {
protected:
    // Start must come first because it creates the pool that Spawn draws from. Hold applies to the
    // agent as it is now, so tests that spawn again and need stillness call it again.
    EnemyTest() {
        world.Start();
        enemy = &world.Spawn();
        EnemyWorld::Hold(*enemy);
    }

    int Health() const { return enemy->Health(); }

    EnemyWorld world;
    // Owned by the world's pool and still valid after Despawn, which only deactivates it.
    Enemy* enemy = nullptr;
};

// Everything up to the first RunFor happens inside one TakeDamage call: the dead event fires with
// the enemy still at the origin, and on return the push has already jumped to its end, one unit to
// the right.
TEST_F(EnemyTest, KillingHitDiesInsideTheHitBeforeThePushAndThePushEndsAtOnce) {
    // The damage of 50 that other tests use as a killing hit rests on this maximum.
    ASSERT_EQ(enemy->Data->MaxHealth, 50);
    enemy->TakeDamage(50, RIGHT, HIT_SPEED);

    EXPECT_FALSE(enemy->IsAlive());
    EXPECT_EQ(EnemyWorld::DeadEvents, 1);
    ASSERT_EQ(EnemyWorld::PositionsAtDeath.size(), 1u);
    ExpectNear(EnemyWorld::PositionsAtDeath.front(), engine::Vectors::Zero);  // the push had not begun
    ExpectNear(enemy->Position(), RIGHT);                                     // its source was already cancelled
    EXPECT_FALSE(EnemyWorld::Collider(*enemy).Enabled());
    EXPECT_FALSE(EnemyWorld::HealthOf(*enemy).GetGameObject().ActiveSelf());
    EXPECT_TRUE(enemy->GetComponent<engine::Animator>()->GetBool("Die"));

    // Four seconds outlast a full three-second push, so a push still running would have switched
    // the agent back on by now.
    world.RunFor(4.0f);
    EXPECT_FALSE(EnemyWorld::Agent(*enemy).Enabled());
    ExpectNear(enemy->Position(), RIGHT);
    EXPECT_TRUE(world.Log.Lines(engine::LogLevel::Error).empty());
}

// The first hit overshoots (60 against 50) and health stops at 0. The later hits point forward, so
// a push from any of them would show on the z axis.
TEST_F(EnemyTest, HitsAfterTheDeathChangeNothing) {
    enemy->TakeDamage(60, RIGHT, HIT_SPEED);
    world.Tick();
    for (int i = 0; i < 5; ++i) enemy->TakeDamage(10, FORWARD, HIT_SPEED);
    world.RunFor(1.0f);
    EXPECT_EQ(EnemyWorld::DeadEvents, 1);
    EXPECT_EQ(Health(), 0);
    ExpectNear(enemy->Position(), RIGHT);
}

TEST_F(EnemyTest, PushMovesOneUnitOverThreeSecondsEasedOutThenTheAgentComesBack) {
    enemy->TakeDamage(10, RIGHT, HIT_SPEED);
    EXPECT_EQ(Health(), 40);
    EXPECT_FALSE(EnemyWorld::Agent(*enemy).Enabled());
    // 1.5 s is 96 frames. The next run adds 95 and the single tick the last one, so the end is
    // pinned to frame 192, exactly 3 s.
    world.RunFor(1.5f);
    // Quartic ease-out at half time: 1 - 0.5^4.
    ExpectNear(enemy->Position(), RIGHT * 0.9375f, 1e-3f);
    EXPECT_FALSE(EnemyWorld::Agent(*enemy).Enabled());
    world.RunFor(1.5f - EnemyWorld::DT);
    EXPECT_FALSE(EnemyWorld::Agent(*enemy).Enabled());
    world.Tick();
    ExpectNear(enemy->Position(), RIGHT);
    EXPECT_TRUE(EnemyWorld::Agent(*enemy).Enabled());
    // Beyond navigation range the tree switches it off again in the next frame.
    world.Tick();
    EXPECT_FALSE(EnemyWorld::Agent(*enemy).Enabled());
}

// Mass divides both distance and duration: with mass 4, 1 / 4 = 0.25 units and 3 / 4 = 0.75 s.
TEST_F(EnemyTest, PushDistanceFollowsTheMass) {
    world.Despawn(*enemy);
    Enemy& boss = world.Spawn(engine::Vectors::Zero, EnemyType::Boss);
    EnemyWorld::Hold(boss);
    ASSERT_FLOAT_EQ(boss.Data->Mass, 4.0f);
    boss.TakeDamage(1, FORWARD, HIT_SPEED);  // 0.25 units over 0.75 s
    world.RunFor(0.75f - EnemyWorld::DT);
    // With one of 48 frames left the ease-out lacks only (1/48)^4 of the distance, far below
    // ExpectNear's tolerance, so a strict comparison is needed to see that the push has not ended.
    EXPECT_LT(boss.Position().z, 0.25f);
    EXPECT_FALSE(EnemyWorld::Agent(boss).Enabled());
    world.Tick(2);
    ExpectNear(boss.Position(), FORWARD * 0.25f);
}

// The second hit comes at 1 s and finishes the first push at once, with no frame in between. At
// 3.5 s the first push's own end has passed and the agent must still be off; it returns at 4 s,
// three seconds after the second hit.
TEST_F(EnemyTest, SecondHitCompletesTheRunningPushAndPushesOnFromItsEnd) {
    enemy->TakeDamage(10, RIGHT, HIT_SPEED);
    world.RunFor(1.0f);
    enemy->TakeDamage(10, FORWARD, HIT_SPEED);
    ExpectNear(enemy->Position(), RIGHT);
    world.RunFor(2.5f);  // the first push would have ended by now
    EXPECT_FALSE(EnemyWorld::Agent(*enemy).Enabled());
    world.RunFor(0.5f - EnemyWorld::DT);
    EXPECT_FALSE(EnemyWorld::Agent(*enemy).Enabled());
    world.Tick();  // three seconds after the second hit
    ExpectNear(enemy->Position(), RIGHT + FORWARD);
    EXPECT_TRUE(EnemyWorld::Agent(*enemy).Enabled());
    EXPECT_EQ(Health(), 30);
}

TEST_F(EnemyTest, WithinNavigationRangeTheTreeSwitchesTheAgentBackDuringAPush) {
    // Ten units away instead of the 100 at which Start leaves the player, which brings the tree's
    // navigation into play.
    world.PlacePlayer({0.0f, 0.0f, 10.0f});
    enemy->TakeDamage(10, RIGHT, HIT_SPEED);
    EXPECT_FALSE(EnemyWorld::Agent(*enemy).Enabled());
    // One frame is enough, although the push has almost three seconds left. An enabled agent
    // therefore does not prove that a push is over.
    world.Tick();
    EXPECT_TRUE(EnemyWorld::Agent(*enemy).Enabled());
}

TEST_F(EnemyTest, BloodExplosionSitsAboveTheEnemyForOneSecond) {
    // Moves the clock off zero, so the effect's second has to be counted from the hit.
    world.RunFor(0.5f);
    enemy->TakeDamage(50, RIGHT, HIT_SPEED);
    auto explosions = world.ActiveExplosions();
    ASSERT_EQ(explosions.size(), 1u);
    // x is 0 although the enemy already stands at x = 1: the effect is placed before the push
    // jumps to its end.
    ExpectNear(explosions.front()->Position(), Vector3{0.0f, 1.4f, 0.0f});
    world.RunFor(1.0f - EnemyWorld::DT);
    EXPECT_EQ(world.ActiveExplosions().size(), 1u);
    world.Tick();
    EXPECT_TRUE(world.ActiveExplosions().empty());
}

TEST_F(EnemyTest, RespawnedEnemyStartsAFreshLife) {
    enemy->TakeDamage(50, RIGHT, HIT_SPEED);
    world.Despawn(*enemy);
    EXPECT_FALSE(enemy->GetGameObject().ActiveSelf());
    // Returning to the pool does not revive the enemy; the next spawn does.
    EXPECT_FALSE(enemy->IsAlive());

    Enemy& again = world.Spawn({3.0f, 0.0f, 0.0f});
    // The checks below mean something only if the pool hands back the same instance.
    ASSERT_EQ(&again, enemy);
    EXPECT_TRUE(again.IsAlive());
    EXPECT_EQ(again.SpawnCount(), 2);
    EXPECT_EQ(again.Health(), again.Data->MaxHealth);
    EXPECT_TRUE(EnemyWorld::Collider(again).Enabled());
    EXPECT_TRUE(EnemyWorld::HealthOf(again).GetGameObject().ActiveSelf());
    ExpectNear(again.Position(), {3.0f, 0.0f, 0.0f});
    again.TakeDamage(50, RIGHT, HIT_SPEED);
    // One death for each life. A handler subscribed again at the respawn would make this 3.
    EXPECT_EQ(EnemyWorld::DeadEvents, 2);
}

// What its animator plays, and where its shape stands: the body follows the state.
std::string StateOf(const Enemy& enemy) {
    return enemy.GetComponent<engine::Animator>()->CurrentStateInfo().State->Name;
}
// Element 3 of the placement matrix is its translation, so this is the height at which the body is
// drawn, not that of the enemy's transform.
float BodyHeight(const Enemy& enemy) { return enemy.GetComponent<engine::ShapeRenderer>()->Placement()[3].y; }

TEST_F(EnemyTest, AHitLeansTheBodyAKillingHitLaysItDownUntilTheReturnAndARespawnStandsItUp) {
    const float standing = BodyHeight(*enemy);
    EXPECT_EQ(StateOf(*enemy), "Locomotion");
    enemy->TakeDamage(10, RIGHT, HIT_SPEED);
    EXPECT_EQ(StateOf(*enemy), "Hit");
    EXPECT_LT(BodyHeight(*enemy), standing);
    world.RunFor(0.5f);
    EXPECT_EQ(StateOf(*enemy), "Locomotion");
    EXPECT_FLOAT_EQ(BodyHeight(*enemy), standing);

    // 10 + 40 adds up to the full 50, so this hit kills.
    enemy->TakeDamage(40, RIGHT, HIT_SPEED);
    EXPECT_EQ(StateOf(*enemy), "Death");  // the killing hit shows no lean
    world.RunFor(1.5f);
    EXPECT_EQ(StateOf(*enemy), "Death");
    // Half the width is how high the centre of a lying body is when it rests on the ground.
    const float radius = enemy->GetComponent<engine::ShapeRenderer>()->Size().x / 2.0f;
    EXPECT_LT(BodyHeight(*enemy), radius + 1e-3f);  // lying, on the ground or sunk into it

    world.Despawn(*enemy);
    Enemy& again = world.Spawn({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(StateOf(again), "Locomotion");
    EXPECT_FLOAT_EQ(BodyHeight(again), standing);
}

// The pool's creation hook builds the tree and its blackboard inside the instance's arena, and
// later lives take nothing more from it.
TEST_F(EnemyTest, APooledEnemyKeepsItsPartsInItsOwnArenaAcrossItsLives) {
    engine::Arena* arena = enemy->GetGameObject().GetArena();
    ASSERT_NE(arena, nullptr);
    const EnemyBehaviourTree& tree = enemy->GetBehaviourTree();
    for (const void* part :
         {static_cast<const void*>(enemy), static_cast<const void*>(&tree),
          static_cast<const void*>(&tree.GetBlackBoard()), static_cast<const void*>(&EnemyWorld::HealthOf(*enemy)),
          static_cast<const void*>(&EnemyWorld::Agent(*enemy)), static_cast<const void*>(enemy->Animator)})
        EXPECT_TRUE(arena->Contains(part));
    // Taken after the first spawn, so whatever that life allocated is part of the baseline.
    const std::size_t used = arena->BytesInUse();

    enemy->TakeDamage(50, RIGHT, HIT_SPEED);
    world.RunFor(1.0f);
    world.Despawn(*enemy);
    world.Tick();
    Enemy& again = world.Spawn({3.0f, 0.0f, 0.0f});
    ASSERT_EQ(&again, enemy);
    // Lets the second life run its tree for a while; anything it took from the arena would raise
    // the count.
    world.RunFor(1.0f);
    EXPECT_EQ(again.GetGameObject().GetArena(), arena);
    EXPECT_EQ(arena->BytesInUse(), used);
}

TEST_F(EnemyTest, ReturnDuringAPushStopsItAtItsEndPoint) {
    world.PlacePlayer({0.0f, 0.0f, 10.0f});
    enemy->TakeDamage(10, RIGHT, HIT_SPEED);
    world.RunFor(0.5f);
    world.Despawn(*enemy);
    world.Tick();
    Enemy& again = world.Spawn({5.0f, 0.0f, 0.0f});
    EnemyWorld::Hold(again);
    // The old push had 2.5 s left at the return. Were it still running, it would drag the enemy
    // from x = 5 back towards x = 1 within this time.
    world.RunFor(3.0f);
    ExpectNear(again.Position(), {5.0f, 0.0f, 0.0f}, 1e-3f);
}

TEST(EnemyKinds, ShippedTemplatesWireTheirPartsAndAgentSpeed) {
    EnemyWorld world;
    world.Start();
    for (auto type : {EnemyType::Normal, EnemyType::Elite, EnemyType::Boss}) {
        SCOPED_TRACE(std::string{EnumName(type)});
        Enemy& enemy = world.Spawn(engine::Vectors::Zero, type);
        EXPECT_EQ(enemy.Data->Type, type);
        EXPECT_EQ(enemy.GetGameObject().Layer(), 6);
        EXPECT_NE(enemy.GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_FLOAT_EQ(enemy.AgentSpeed(), world.Settings.BaseSpeed * enemy.Data->SpeedMultiplier);
        EXPECT_FALSE(EnemyWorld::Agent(enemy).UpdateRotation());
        EXPECT_EQ(enemy.Health(), enemy.Data->MaxHealth);
        // The counter keeps growing over the three kinds in this one world, so each kind is
        // measured against its own starting value.
        const int before = EnemyWorld::DeadEvents;
        enemy.TakeDamage(enemy.Data->MaxHealth, FORWARD, HIT_SPEED);  // the health's death event reaches OnDead
        EXPECT_EQ(EnemyWorld::DeadEvents, before + 1);
    }
    world.Tick();
    EXPECT_TRUE(world.Log.Lines(engine::LogLevel::Error).empty());
}

TEST(EnemyKinds, SpeedMultiplierScalesTheAgentNotTheAnimatorsTopSpeed) {
    EnemyWorld world;
    // The world must exist first, as its constructor writes this asset, and the change must
    // precede Start, which builds the pool.
    EnemyData* data = engine::Resources::Load<EnemyData>("Data/Enemies/EnemyData_Normal");
    ASSERT_NE(data, nullptr);
    data->SpeedMultiplier = 1.5f;
    world.Start();
    Enemy& enemy = world.Spawn();
    // Base speed 3.3 times the multiplier 1.5.
    EXPECT_FLOAT_EQ(enemy.AgentSpeed(), 4.95f);
    // At the agent's top speed the animator's "MoveSpeed" settles at 4.95 / 3.3.
    world.PlacePlayer({0.0f, 0.0f, 21.0f});
    // At 4.95 units a second the enemy covers less than 10 of the 21 units, so it is still running
    // at full speed when it is measured.
    world.RunFor(2.0f);
    ASSERT_NEAR(engine::Math::Magnitude(EnemyWorld::Agent(enemy).Velocity()), 4.95f, 0.01f);
    EXPECT_NEAR(enemy.GetComponent<engine::Animator>()->GetFloat("MoveSpeed"), 1.5f, 0.02f);
}

}  // namespace
