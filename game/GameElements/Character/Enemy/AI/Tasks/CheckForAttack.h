#pragma once

#include <utility>

#include "GameElements/Character/Enemy/AI/NodeBase.h"

// The attack gate: the player alive, the cool-down over and the player in attack range.
class CheckForAttack final : public EnemyBehaviourTree::NodeBase {
public:
    CheckForAttack(const EnemyBehaviourTree::TreeParams& params, EnemyBehaviourTree::BlackBoard& blackBoard,
                   engine::CancellationTokenSource cts)
        : NodeBase(params, blackBoard, std::move(cts)) {}

    BehaviourTree::NodeState Evaluate() override;
};
