#pragma once

#include "GameElements/Character/Enemy/AI/EnemyBehaviourTree.h"
#include "Utilities/BehaviourTree/Node.h"
#include "engine/async/Cancellation.h"

// The common base of the enemy's task nodes: the enemy's parts, the shared blackboard, the
// player and the enemy settings, reached through the one context the tree holds for all.
class EnemyBehaviourTree::NodeBase : public BehaviourTree::Node {
public:
    // A node of a tree, sharing the tree's context.
    NodeBase(const TaskContext& context, engine::CancellationTokenSource cts);
    // A node on its own: it keeps a context of its own over these.
    NodeBase(const TreeParams& params, BlackBoard& blackBoard, engine::CancellationTokenSource cts);
    ~NodeBase() override;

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

    const bool _ownsContext;  // in the base's padding
    const TaskContext* const _context;
};
