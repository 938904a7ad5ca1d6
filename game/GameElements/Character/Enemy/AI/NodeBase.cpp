/*
 * Keeps the shared context by address and draws each token from the source held at that moment, or
 * None() without one.
 */
#include "GameElements/Character/Enemy/AI/NodeBase.h"

#include <utility>

EnemyBehaviourTree::NodeBase::NodeBase(const TaskContext& context, engine::CancellationTokenSource cts)
    : BehaviourTree::Node(std::move(cts)), _context(&context) {}

engine::CancellationToken EnemyBehaviourTree::NodeBase::TaskToken() const {
    return _cancellationTokenSource ? _cancellationTokenSource->Token() : engine::CancellationToken::None();
}
