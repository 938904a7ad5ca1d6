/*
 * Declares a task without state of its own: each turn starts from the current positions and
 * rotation, so a new life needs no reset here.
 */
#pragma once

#include <utility>

#include "GameElements/Character/Enemy/AI/NodeBase.h"

// Turns the enemy smoothly toward the player.
class LookToPlayerTask final : public EnemyBehaviourTree::NodeBase {
public:
    LookToPlayerTask(const EnemyBehaviourTree::TreeParams& params, EnemyBehaviourTree::BlackBoard& blackBoard,
                     engine::CancellationTokenSource cts)
        : NodeBase(params, blackBoard, std::move(cts)) {}

    BehaviourTree::NodeState Evaluate() override;
};
