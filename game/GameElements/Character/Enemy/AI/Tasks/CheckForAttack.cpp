/*
 * Opens or holds back the attack from blackboard facts alone; with a range of 2, a player exactly
 * 2 units away passes.
 */
#include "GameElements/Character/Enemy/AI/Tasks/CheckForAttack.h"

BehaviourTree::NodeState CheckForAttack::Evaluate() {
    using BehaviourTree::NodeState;
    if (!_blackBoard().IsPlayerAlive || !_blackBoard().IsAttackCooldownEnd) return NodeState::FAILURE;
    return engine::Math::SqrMagnitude(_blackBoard().CurrentPlayerDistance) <= _blackBoard()._AttackRangeSqr
               ? NodeState::SUCCESS
               : NodeState::FAILURE;
}
