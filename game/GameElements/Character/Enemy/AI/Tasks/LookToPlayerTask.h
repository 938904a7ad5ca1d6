#pragma once

#include "GameElements/Character/Enemy/AI/NodeBase.h"

// Turns the enemy smoothly toward the player.
class LookToPlayerTask final : public EnemyBehaviourTree::NodeBase {
public:
    using NodeBase::NodeBase;

    BehaviourTree::NodeState Evaluate() override;
};
