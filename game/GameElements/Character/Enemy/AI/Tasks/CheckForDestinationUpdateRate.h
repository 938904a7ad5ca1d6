#pragma once

#include <utility>

#include "GameElements/Character/Enemy/AI/NodeBase.h"

// The re-path gate: open off the mesh; on it, once the re-path interval has passed while
// the agent is on and the player alive.
class CheckForDestinationUpdateRate final : public EnemyBehaviourTree::NodeBase {
public:
    CheckForDestinationUpdateRate(const EnemyBehaviourTree::TreeParams& params,
                                  EnemyBehaviourTree::BlackBoard& blackBoard, engine::CancellationTokenSource cts)
        : NodeBase(params, blackBoard, std::move(cts)) {}

    BehaviourTree::NodeState Evaluate() override;
};
