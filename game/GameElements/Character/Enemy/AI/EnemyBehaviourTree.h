#pragma once

#include <array>
#include <memory>

#include "Utilities/BehaviourTree/Tree.h"
#include "engine/async/Cancellation.h"
#include "engine/math/Math.h"

namespace engine {
class NavMeshAgent;
}

class Enemy;
class EnemyAnimatorController;
class EnemySettings;
class PlayerSystem;

// The decision-making of one pooled enemy: every frame it refreshes its blackboard of facts
// about the player, then evaluates the agent switch, the turn, the re-path branch and the
// attack branch. Built once per instance, re-initialised at every spawn.
class EnemyBehaviourTree final : public BehaviourTree::Tree {
public:
    // The enemy's parts, shared by the tree and every task; never changed.
    struct TreeParams {
        ::Enemy* Enemy = nullptr;
        engine::NavMeshAgent* Agent = nullptr;
        EnemyAnimatorController* Animator = nullptr;
    };

    // Facts shared by the tasks. A leading underscore marks the values fixed at each spawn.
    struct BlackBoard {
        float _DifficultyMultiplier = 0.0f;
        bool _FollowPlayersVelocity = false;
        float _AttackRangeSqr = 0.0f;
        float _MinDestinationUpdateRate = 0.0f;
        float _MaxDestinationUpdateRate = 0.0f;
        float _MaxDistanceForMaxUpdateRateSqr = 0.0f;
        float DestinationUpdateRate = 0.0f;
        float LastDestinationUpdateTime = 0.0f;
        bool IsOnNavMesh = false;
        bool IsAttackCooldownEnd = true;
        engine::Vector3 PlayerDirection{0.0f};
        bool IsPlayerAlive = false;
        engine::Vector3 CurrentPlayerDistance{0.0f};
        float CurrentPlayerDistanceSqr = 0.0f;
    };

    // What every task reaches, held once by the tree so that a task holds one pointer to it.
    struct TaskContext {
        const TreeParams* Params = nullptr;
        BlackBoard* Board = nullptr;
        PlayerSystem* Player = nullptr;
        EnemySettings* Settings = nullptr;
    };

    class NodeBase;

    explicit EnemyBehaviourTree(TreeParams params);
    ~EnemyBehaviourTree() override;

    // A new spawn: keeps the multiplier, gives the tasks a fresh cancellation source and
    // resets the blackboard.
    void ReInitialize(float difficultyMultiplier);
    void Update() override;

    const BlackBoard& GetBlackBoard() const { return _blackBoard; }
    // The source the tasks' waits use in the current life.
    const engine::CancellationTokenSource& TaskCancellationTokenSource() const { return _taskCancellationTokenSource; }

protected:
    std::unique_ptr<BehaviourTree::Node> SetupTree() override;

private:
    static constexpr float MIN_DISTANCE_FOR_NAVMESH_SQR = 484.0f;  // 22 units
    static constexpr int TASK_COUNT = 6;

    void InitializeBlackBoard();
    void UpdateBlackboard();

    // What every frame reads first, the blackboard inside the tree; the spawn's fields after.
    const TreeParams _params;
    const TaskContext _context;  // also the tree's player system and enemy settings
    BlackBoard _blackBoard;
    float _difficultyMultiplier = 0.0f;
    // The tasks, so that each new life's source reaches the nodes already built. Made after
    // them, it lies past the memory a frame reads.
    std::unique_ptr<std::array<NodeBase*, TASK_COUNT>> _tasks;
};
