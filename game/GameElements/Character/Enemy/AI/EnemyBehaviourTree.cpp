/*
 * Builds one enemy's behaviour tree and keeps the facts its tasks decide by. Update refreshes the
 * blackboard before it evaluates the tree, so the tasks see the player's distance and direction of
 * the same frame. SetupTree hands ownership of the tasks to the tree and keeps plain pointers to
 * them, through which each spawn gives them its new cancellation source. The tasks share the
 * blackboard through one context that points into the tree itself.
 */
#include "GameElements/Character/Enemy/AI/EnemyBehaviourTree.h"

#include <cmath>

#include "GameElements/Character/Enemy/AI/NodeBase.h"
#include "GameElements/Character/Enemy/AI/Tasks/AttackToPlayerTask.h"
#include "GameElements/Character/Enemy/AI/Tasks/CheckForAttack.h"
#include "GameElements/Character/Enemy/AI/Tasks/CheckForDestinationUpdateRate.h"
#include "GameElements/Character/Enemy/AI/Tasks/LookToPlayerTask.h"
#include "GameElements/Character/Enemy/AI/Tasks/MoveToPlayerTask.h"
#include "GameElements/Character/Enemy/AI/Tasks/SetAgentActiveStatus.h"
#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "Settings/EnemySettings.h"
#include "Utilities/BehaviourTree/CompositeNode.h"
#include "Utilities/BehaviourTree/Parallel.h"
#include "Utilities/BehaviourTree/Sequence.h"
#include "Utilities/ServiceLocator.h"
#include "engine/math/Random.h"

// The context stores the addresses of this object's own members, so the tree has to stay where it
// was built. The blackboard is constructed after the context; only its address is taken here.
EnemyBehaviourTree::EnemyBehaviourTree(TreeParams params)
    : _params(params),
      _context{&_params, &_blackBoard, ServiceLocator::Resolve<PlayerSystem>(),
               ServiceLocator::Resolve<EnemySettings>()} {
    // Called once the members exist: a virtual call made while the base was being constructed
    // would not reach this class's SetupTree.
    Initialize();
}

EnemyBehaviourTree::~EnemyBehaviourTree() = default;

std::unique_ptr<BehaviourTree::Node> EnemyBehaviourTree::SetupTree() {
    // Assigned in place, so the address held by the context stays good.
    _blackBoard = BlackBoard{};
    const engine::CancellationTokenSource& cts = _taskCancellationTokenSource;

    auto setAgentActiveStatus = std::make_unique<SetAgentActiveStatus>(_context, cts);
    auto lookToPlayer = std::make_unique<LookToPlayerTask>(_context, cts);
    auto checkForDestinationUpdateRate = std::make_unique<CheckForDestinationUpdateRate>(_context, cts);
    auto moveToPlayer = std::make_unique<MoveToPlayerTask>(_context, cts);
    // The pointers are taken before the moves below empty their owners. Slots 4 and 5 start out
    // null and are filled further down; a slot left null would be called through at the next
    // spawn.
    std::array<NodeBase*, TASK_COUNT> tasks{setAgentActiveStatus.get(), lookToPlayer.get(),
                                            checkForDestinationUpdateRate.get(), moveToPlayer.get()};
    // The gate comes first, since its FAILURE is what holds back the move behind it.
    auto repath = std::make_unique<BehaviourTree::Sequence>(
        BehaviourTree::MakeNodeList(std::move(checkForDestinationUpdateRate), std::move(moveToPlayer)));
    auto checkForAttack = std::make_unique<CheckForAttack>(_context, cts);
    auto attackToPlayer = std::make_unique<AttackToPlayerTask>(_context, cts);
    tasks[4] = checkForAttack.get();
    tasks[5] = attackToPlayer.get();
    // Past the block's first chunk, so past the memory a frame reads.
    _tasks = std::make_unique<std::array<NodeBase*, TASK_COUNT>>(tasks);
    auto attack = std::make_unique<BehaviourTree::Sequence>(
        BehaviourTree::MakeNodeList(std::move(checkForAttack), std::move(attackToPlayer)));
    return std::make_unique<BehaviourTree::Parallel>(BehaviourTree::MakeNodeList(
        std::move(setAgentActiveStatus), std::move(lookToPlayer), std::move(repath), std::move(attack)));
}

void EnemyBehaviourTree::ReInitialize(float difficultyMultiplier) {
    // Stored first, because InitializeBlackBoard reads the field.
    _difficultyMultiplier = difficultyMultiplier;
    InitializeBlackBoard();
}

void EnemyBehaviourTree::Update() {
    UpdateBlackboard();
    Tree::Update();
}

void EnemyBehaviourTree::InitializeBlackBoard() {
    // The despawn before has cancelled the replaced source; the nodes built with it get this one.
    _taskCancellationTokenSource = engine::CancellationTokenSource{};
    for (NodeBase* task : *_tasks) task->SetCancellationTokenSource(_taskCancellationTokenSource);

    BlackBoard& blackBoard = _blackBoard;
    blackBoard._DifficultyMultiplier = _difficultyMultiplier;
    // Drawn once per spawn, so an enemy keeps one way of chasing for its whole life; a higher
    // multiplier makes leading the player likelier.
    blackBoard._FollowPlayersVelocity = engine::Random::Value() < blackBoard._DifficultyMultiplier;
    // A cool-down cancelled in the life before may never have set this back to true, and without
    // the reset CheckForAttack would stay shut.
    blackBoard.IsAttackCooldownEnd = true;
    const float attackRange = _params.Enemy->Data->AttackRange;
    // Kept squared so that the range test needs no root: a range of 2 becomes 4.
    blackBoard._AttackRangeSqr = attackRange * attackRange;
    blackBoard._MinDestinationUpdateRate = _context.Settings->AgentSetDestinationMinRate;
    blackBoard._MaxDestinationUpdateRate = _context.Settings->AgentSetDestinationMaxRate;
    const float maxDistance = _context.Settings->AgentMaxDistanceForMaxUpdateRate;
    blackBoard._MaxDistanceForMaxUpdateRateSqr = maxDistance * maxDistance;
    blackBoard.DestinationUpdateRate = blackBoard._MinDestinationUpdateRate;
}

void EnemyBehaviourTree::UpdateBlackboard() {
    BlackBoard& blackBoard = _blackBoard;
    // Points from the enemy to the player: with the player at (5, 0, 0) and the enemy at (2, 0, 4)
    // it is (3, 0, -4), which gives a square of 25, a length of 5 and a direction of (0.6, 0,
    // -0.8).
    const engine::Vector3 distance = _context.Player->Position() - _params.Enemy->Position();
    blackBoard.CurrentPlayerDistance = distance;
    blackBoard.CurrentPlayerDistanceSqr = distance.x * distance.x + distance.y * distance.y + distance.z * distance.z;
    const float length = std::sqrt(blackBoard.CurrentPlayerDistanceSqr);
    blackBoard.PlayerDirection = length > engine::Math::NormalizeEpsilon ? distance / length : engine::Vectors::Zero;
    blackBoard.IsPlayerAlive = _context.Player->IsAlive();
    // Decided by distance alone, without asking the mesh: 20 units give 400 and true, exactly 22
    // give 484 and false.
    blackBoard.IsOnNavMesh = blackBoard.CurrentPlayerDistanceSqr < MIN_DISTANCE_FOR_NAVMESH_SQR;
}
