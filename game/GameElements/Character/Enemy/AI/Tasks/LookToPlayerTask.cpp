/*
 * Turns the enemy part of the way towards the player each frame and reports SUCCESS whether or not
 * it faces the player yet.
 */
#include "GameElements/Character/Enemy/AI/Tasks/LookToPlayerTask.h"

#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "Settings/EnemySettings.h"
#include "engine/time/Time.h"

BehaviourTree::NodeState LookToPlayerTask::Evaluate() {
    Enemy& enemy = *Params().Enemy;
    // The height difference stays in, so the enemy also tilts up or down.
    const engine::Quaternion target =
        engine::Math::LookRotation(_playerSystem()->Position() - enemy.Position(), engine::Vectors::Up);
    enemy.SetRotation(
        engine::Math::Lerp(enemy.Rotation(), target, engine::Time::DeltaTime() * _enemySettings()->RotationSpeed));
    return BehaviourTree::NodeState::SUCCESS;
}
