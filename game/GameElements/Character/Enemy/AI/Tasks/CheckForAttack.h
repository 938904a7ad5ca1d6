#pragma once

#include "GameElements/Character/Enemy/AI/NodeBase.h"

// The attack gate: the player alive, the cool-down over and the player in attack range.
class CheckForAttack final : public EnemyBehaviourTree::NodeBase {
public:
    using NodeBase::NodeBase;

    BehaviourTree::NodeState Evaluate() override;
};
