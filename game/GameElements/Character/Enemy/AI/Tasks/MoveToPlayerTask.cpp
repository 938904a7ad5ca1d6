#include "GameElements/Character/Enemy/AI/Tasks/MoveToPlayerTask.h"

#include <cmath>

#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "engine/navigation/steering/NavMeshAgent.h"
#include "engine/time/Time.h"

namespace {

constexpr float FOLLOW_VELOCITY_MAX_DISTANCE = 3.0f;
constexpr float VELOCITY_LEAD_FACTOR = 2.0f;
// Below these the destination counts as unchanged and no new path is asked for.
constexpr float SAME_DESTINATION_SQR = 1e-10f;
constexpr float SAME_DISTANCE_SQR = 0.1f;

}  // namespace

BehaviourTree::NodeState MoveToPlayerTask::Evaluate() {
    using BehaviourTree::NodeState;
    Enemy& enemy = *Params().Enemy;
    if (!_blackBoard().IsOnNavMesh) {
        WalkStraight(enemy);
        return NodeState::SUCCESS;
    }

    const engine::Vector3 playerPosition = _playerSystem()->Position();
    const engine::Vector3 playerForward = _playerSystem()->Forward();
    engine::Vector3 destination = playerPosition;
    if (engine::Math::Dot(playerForward, _blackBoard().PlayerDirection) < 0.0f) {
        // The player faces the enemy: stop in front of its gun.
        destination = playerPosition - _blackBoard().PlayerDirection * GUN_LENGTH;
    } else if (_blackBoard()._FollowPlayersVelocity &&
               engine::Math::Magnitude(_blackBoard().CurrentPlayerDistance) < FOLLOW_VELOCITY_MAX_DISTANCE) {
        destination = playerPosition + VELOCITY_LEAD_FACTOR * _playerSystem()->Velocity();
    }

    if (engine::Math::SqrMagnitude(destination - _lastDestination) < SAME_DESTINATION_SQR &&
        std::abs(_blackBoard().CurrentPlayerDistanceSqr - _lastDistanceSqr) <= SAME_DISTANCE_SQR)
        return NodeState::SUCCESS;

    _lastDestination = destination;
    _lastDistanceSqr = _blackBoard().CurrentPlayerDistanceSqr;
    RecalculateDestinationUpdateRate();
    Params().Agent->SetDestination(destination);
    _blackBoard().LastDestinationUpdateTime = static_cast<float>(engine::Time::GameTime());
    return NodeState::SUCCESS;
}

// Along the enemy's facing, at the height of the ground wherever the mesh reaches: the facing
// leans towards the player's height, so without the ground the walk would hang in the air or
// run under it. Its agent, though off, keeps it out of the other characters.
void MoveToPlayerTask::WalkStraight(Enemy& enemy) {
    const engine::Vector3 walk = enemy.Forward() * enemy.AgentSpeed() * engine::Time::DeltaTime();
    engine::Vector3 next = enemy.Position() + Params().Agent->ClearMove(walk);
    float ground = 0.0f;
    if (Params().Agent->GroundHeight(next, engine::NavMeshAgent::PLACEMENT_DISTANCE, ground)) next.y = ground;
    enemy.SetPosition(next);
}

void MoveToPlayerTask::RecalculateDestinationUpdateRate() {
    const float min = _blackBoard()._MinDestinationUpdateRate;
    const float max = _blackBoard()._MaxDestinationUpdateRate;
    const float rate =
        min + (max - min) * (_blackBoard().CurrentPlayerDistanceSqr / _blackBoard()._MaxDistanceForMaxUpdateRateSqr);
    _blackBoard().DestinationUpdateRate = rate < min ? min : (rate > max ? max : rate);
}
