#pragma once

#include "GameElements/Character/Enemy/AI/NodeBase.h"
#include "engine/async/Task.h"

// Starts an attack: the animation, a strike at the animation's hit moment if the enemy still
// faces the player, and the cool-down.
class AttackToPlayerTask final : public EnemyBehaviourTree::NodeBase {
public:
    using NodeBase::NodeBase;

    BehaviourTree::NodeState Evaluate() override;

private:
    engine::FireAndForget TryHitPlayer();
    engine::FireAndForget StartAttackCoolDown();
    // The facing error in degrees; 0 when the player's direction has no look rotation.
    float AngleToPlayerDirection() const;
};
