#pragma once

#include "GameElements/Character/Enemy/AI/NodeBase.h"

// Switches the navigation agent on within navigation range of the player, off beyond it.
class SetAgentActiveStatus final : public EnemyBehaviourTree::NodeBase {
public:
    using NodeBase::NodeBase;

    BehaviourTree::NodeState Evaluate() override;
};
