/*
 * Checks what the enemy's behaviour tree writes to its blackboard, both on every frame and when
 * the enemy is spawned. Each test places the player, runs frames of an EnemyWorld and compares the
 * blackboard with values worked out by hand. The later tests use the pool: they return an enemy
 * and spawn again to see what a new life resets and what it keeps.
 */
#include "GameElements/Character/Enemy/AI/EnemyBehaviourTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameElements/Character/Enemy/EnemyWorld.h"

using engine::Vector3;

namespace {

// Returns the tree's own blackboard by reference, so a test that holds on to it sees the values of
// later frames.
const EnemyBehaviourTree::BlackBoard& BlackBoardOf(const Enemy& enemy) {
    return enemy.GetBehaviourTree().GetBlackBoard();
}

class EnemyBehaviourTreeTest : public ::testing::Test {
protected:
    EnemyBehaviourTreeTest() { world.Start(); }

    Enemy& SpawnHeld(Vector3 position = engine::Vectors::Zero, float difficultyMultiplier = 0.5f) {
        Enemy& enemy = world.Spawn(position, EnemyType::Normal, difficultyMultiplier);
        EnemyWorld::Hold(enemy);
        return enemy;
    }

    EnemyWorld world;
};

struct RangeCase {
    const char* Name;
    Vector3 Player;
    bool OnNavMesh;
};

// The limit compares full 3D distance: 12 up and 19 ahead give 144 + 361 = 505, beyond 22 * 22 =
// 484, although 19 alone would be inside. One enemy goes through all cases in order, so the agent
// must switch both on and off.
TEST_F(EnemyBehaviourTreeTest, AgentIsOnStrictlyWithinTwentyTwoUnitsInThreeDimensions) {
    const std::vector<RangeCase> cases{
        {"exactly 22 ahead", {0.0f, 0.0f, 22.0f}, false},
        {"just inside 22", {0.0f, 0.0f, 21.99f}, true},
        {"exactly 22 above", {0.0f, 22.0f, 0.0f}, false},
        {"height counts", {0.0f, 12.0f, 19.0f}, false},
        {"close", {3.0f, 0.0f, 4.0f}, true},
    };
    Enemy& enemy = SpawnHeld();
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        world.PlacePlayer(c.Player);
        world.Tick();
        EXPECT_EQ(BlackBoardOf(enemy).IsOnNavMesh, c.OnNavMesh);
        EXPECT_EQ(EnemyWorld::Agent(enemy).Enabled(), c.OnNavMesh);
    }
}

TEST_F(EnemyBehaviourTreeTest, BlackboardHoldsThePlayerDistanceAndDirection) {
    Enemy& enemy = SpawnHeld({1.0f, 0.0f, 1.0f});
    world.PlacePlayer({4.0f, 0.0f, 5.0f});
    world.Tick();
    const auto& blackBoard = BlackBoardOf(enemy);
    // The offset is (3, 0, 4): its squared length is 9 + 16 = 25, and divided by 5 it gives the
    // direction (0.6, 0, 0.8).
    EXPECT_FLOAT_EQ(blackBoard.CurrentPlayerDistanceSqr, 25.0f);
    EXPECT_FLOAT_EQ(blackBoard.PlayerDirection.x, 0.6f);
    EXPECT_FLOAT_EQ(blackBoard.PlayerDirection.z, 0.8f);
    EXPECT_TRUE(blackBoard.IsPlayerAlive);

    // An offset this short is not normalised; the direction becomes zero instead.
    world.PlacePlayer(enemy.Position() + Vector3{0.0f, 5e-6f, 0.0f});
    world.Tick();
    EXPECT_EQ(blackBoard.PlayerDirection, engine::Vectors::Zero);
}

TEST_F(EnemyBehaviourTreeTest, DifficultyMultiplierDecidesWhoFollowsThePlayersVelocity) {
    struct FollowCase {
        float Multiplier;
        int Following;  // of 20 spawns
    };
    for (const FollowCase& c : std::vector<FollowCase>{{0.0f, 0}, {1.5f, 20}}) {
        SCOPED_TRACE(c.Multiplier);
        int following = 0;
        for (int i = 0; i < 20; ++i) {
            Enemy& enemy = SpawnHeld(engine::Vectors::Zero, c.Multiplier);
            following += BlackBoardOf(enemy)._FollowPlayersVelocity ? 1 : 0;
            EXPECT_FLOAT_EQ(BlackBoardOf(enemy)._DifficultyMultiplier, c.Multiplier);
            // Returned before the next spawn, so each pass makes a fresh choice for a new life.
            world.Despawn(enemy);
        }
        EXPECT_EQ(following, c.Following);
    }
}

TEST_F(EnemyBehaviourTreeTest, SpawnResetsTheBlackboardAndGivesTheTasksAFreshSource) {
    world.Settings.AgentSetDestinationMinRate = 0.25f;
    world.Settings.AgentSetDestinationMaxRate = 0.5f;
    world.Settings.AgentMaxDistanceForMaxUpdateRate = 8.0f;
    Enemy& enemy = SpawnHeld();
    world.PlacePlayer({0.0f, 0.0f, 6.0f});
    world.RunFor(0.5f);  // a destination was sent far away: the interval has grown
    const EnemyBehaviourTree& tree = enemy.GetBehaviourTree();
    const auto& blackBoard = tree.GetBlackBoard();
    EXPECT_GT(blackBoard.DestinationUpdateRate, 0.25f);
    // A copy of the source, needed because the tree swaps in another one at the next spawn. The
    // copy still reports the cancellation and can be compared with the new source.
    const engine::CancellationTokenSource firstSource = tree.TaskCancellationTokenSource();
    const float lastUpdate = blackBoard.LastDestinationUpdateTime;

    world.Despawn(enemy);
    EXPECT_TRUE(firstSource.IsCancellationRequested());
    // The result is ignored because the pool hands out the same enemy again; the references taken
    // above therefore show its second life.
    world.Spawn();
    EXPECT_FALSE(tree.TaskCancellationTokenSource().IsCancellationRequested());
    EXPECT_FALSE(tree.TaskCancellationTokenSource() == firstSource);
    EXPECT_FLOAT_EQ(blackBoard.DestinationUpdateRate, 0.25f);
    EXPECT_FLOAT_EQ(blackBoard._AttackRangeSqr, enemy.Data->AttackRange * enemy.Data->AttackRange);
    EXPECT_FLOAT_EQ(blackBoard._MaxDistanceForMaxUpdateRateSqr, 64.0f);
    EXPECT_TRUE(blackBoard.IsAttackCooldownEnd);
    EXPECT_FLOAT_EQ(blackBoard.LastDestinationUpdateTime, lastUpdate);  // kept from the last life
}

}  // namespace
