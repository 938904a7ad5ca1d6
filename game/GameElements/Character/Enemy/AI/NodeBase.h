#pragma once

#include <optional>

#include "GameElements/Character/Enemy/AI/EnemyBehaviourTree.h"
#include "Utilities/BehaviourTree/Node.h"
#include "engine/async/Cancellation.h"

// The common base of the enemy's task nodes: the enemy's parts, the shared blackboard, the
// player and the enemy settings.
class EnemyBehaviourTree::NodeBase : public BehaviourTree::Node {
protected:
    NodeBase(const TreeParams& params, BlackBoard& blackBoard, engine::CancellationTokenSource cts);

    // The token of the source the node holds now, for a wait that starts now.
    engine::CancellationToken TaskToken() const;

    const TreeParams& Params;
    BlackBoard& _blackBoard;
    PlayerSystem* const _playerSystem;
    EnemySettings* const _enemySettings;

private:
    friend class EnemyBehaviourTree;
    void SetCancellationTokenSource(const engine::CancellationTokenSource& cts) { _cancellationTokenSource = cts; }
};
