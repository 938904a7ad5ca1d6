#pragma once

#include "GameElements/Character/Enemy/AI/NodeBase.h"
#include "engine/math/Math.h"

class Enemy;

// Steers the enemy toward the player: on the mesh by the agent's destination, off it by a
// straight walk along the enemy's facing.
class MoveToPlayerTask final : public EnemyBehaviourTree::NodeBase {
public:
    using NodeBase::NodeBase;

    BehaviourTree::NodeState Evaluate() override;

private:
    static constexpr float GUN_LENGTH = 1.1f;

    void WalkStraight(Enemy& enemy);
    // The re-path interval grows with the squared player distance, from min to max.
    void RecalculateDestinationUpdateRate();

    engine::Vector3 _lastDestination{0.0f};
    float _lastDistanceSqr = 0.0f;
};
