#pragma once

#include "GameElements/Character/Enemy/AI/NodeBase.h"

// The re-path gate: open off the mesh; on it, once the re-path interval has passed while
// the agent is on and the player alive.
class CheckForDestinationUpdateRate final : public EnemyBehaviourTree::NodeBase {
public:
    using NodeBase::NodeBase;

    BehaviourTree::NodeState Evaluate() override;
};
