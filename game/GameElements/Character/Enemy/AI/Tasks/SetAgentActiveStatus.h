#pragma once

#include <utility>

#include "GameElements/Character/Enemy/AI/NodeBase.h"

// Switches the navigation agent on within navigation range of the player, off beyond it.
class SetAgentActiveStatus final : public EnemyBehaviourTree::NodeBase {
public:
    SetAgentActiveStatus(const EnemyBehaviourTree::TreeParams& params, EnemyBehaviourTree::BlackBoard& blackBoard,
                         engine::CancellationTokenSource cts)
        : NodeBase(params, blackBoard, std::move(cts)) {}

    BehaviourTree::NodeState Evaluate() override;
};
