/*
 * Limits how often MoveToPlayerTask may look for a new path; that task stamps the time only when
 * it sets a destination, so while nothing changes the gate stays open.
 */
#include "GameElements/Character/Enemy/AI/Tasks/CheckForDestinationUpdateRate.h"

#include "engine/navigation/steering/NavMeshAgent.h"
#include "engine/time/Time.h"

BehaviourTree::NodeState CheckForDestinationUpdateRate::Evaluate() {
    using BehaviourTree::NodeState;
    // Off the mesh the straight walk runs every frame.
    if (!_blackBoard().IsOnNavMesh) return NodeState::SUCCESS;
    const auto now = static_cast<float>(engine::Time::GameTime());
    // With an interval of 0.5 and a stamp of 10.0, 10.25 fails and 10.5 passes.
    if (now - _blackBoard().LastDestinationUpdateTime < _blackBoard().DestinationUpdateRate) return NodeState::FAILURE;
    if (!Params().Agent->Enabled()) return NodeState::FAILURE;
    return _blackBoard().IsPlayerAlive ? NodeState::SUCCESS : NodeState::FAILURE;
}
