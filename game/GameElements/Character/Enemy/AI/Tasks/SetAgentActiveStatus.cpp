/*
 * Brings the navigation agent's switch in line with the blackboard's on-mesh flag, touching it
 * only when they differ.
 */
#include "GameElements/Character/Enemy/AI/Tasks/SetAgentActiveStatus.h"

#include "engine/navigation/steering/NavMeshAgent.h"

BehaviourTree::NodeState SetAgentActiveStatus::Evaluate() {
    if (Params().Agent->Enabled() != _blackBoard().IsOnNavMesh) Params().Agent->SetEnabled(_blackBoard().IsOnNavMesh);
    return BehaviourTree::NodeState::SUCCESS;
}
