#pragma once

#include "GameElements/Character/Enemy/AI/EnemyBehaviourTree.h"
#include "Utilities/BehaviourTree/Node.h"
#include "engine/async/Cancellation.h"

// The common base of the enemy's task nodes: the enemy's parts, the shared blackboard, the
// player and the enemy settings, reached through the one context the tree holds for all.
class EnemyBehaviourTree::NodeBase : public BehaviourTree::Node {
public:
    // The context outlives the node: a tree holds it for all its nodes.
    NodeBase(const TaskContext& context, engine::CancellationTokenSource cts);

protected:
    // The token of the source the node holds now, for a wait that starts now.
    engine::CancellationToken TaskToken() const;

    const TreeParams& Params() const { return *_context->Params; }
    BlackBoard& _blackBoard() const { return *_context->Board; }
    PlayerSystem* _playerSystem() const { return _context->Player; }
    EnemySettings* _enemySettings() const { return _context->Settings; }

private:
    friend class EnemyBehaviourTree;
    void SetCancellationTokenSource(const engine::CancellationTokenSource& cts) { _cancellationTokenSource = cts; }

    const TaskContext* const _context;
};
