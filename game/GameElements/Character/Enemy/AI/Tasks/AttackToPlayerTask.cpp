/*
 * Starts two separate waits per attack, one ending in the strike and one in the end of the
 * cool-down, and reports SUCCESS without waiting for either. Both take the token of the source
 * held at the start, which ties them to the enemy's current life. The strike needs a clip speed
 * already set for the attack type, because its delay is divided by it.
 */
#include "GameElements/Character/Enemy/AI/Tasks/AttackToPlayerTask.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "GameElements/Character/Animators/EnemyAnimatorController.h"
#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/IDamagable.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "Settings/EnemySettings.h"

namespace {

// A dot of 0.999999 is an angle of about 0.16 degrees; anything closer counts as 0.
constexpr float SAME_ROTATION_DOT = 0.999999f;
constexpr float RADIANS_TO_DEGREES = 57.29578f;

float HitTime(const EnemySettings& settings, EnemyAttackType type) {
    for (const auto& [attackType, seconds] : settings.HitTimePerAnimation)
        if (attackType == type) return seconds;
    throw std::out_of_range("EnemySettings.HitTimePerAnimation has no entry for the attack type " +
                            std::string{EnumName(type)} + ".");
}

}  // namespace

BehaviourTree::NodeState AttackToPlayerTask::Evaluate() {
    TryHitPlayer();
    StartAttackCoolDown();
    return BehaviourTree::NodeState::SUCCESS;
}

engine::FireAndForget AttackToPlayerTask::TryHitPlayer() {
    const EnemyData& data = *Params().Enemy->Data;
    Params().Animator->TriggerAttack(data.AttackType);
    const float hitTime = HitTime(*_enemySettings(), data.AttackType);
    const float speed = Params().Animator->GetAttackClipSpeed(data.AttackType);
    // The configured hit time is for normal speed: 0.6 s at a clip speed of 1.5 puts the strike at
    // 0.4 s.
    co_await engine::Delay(hitTime / speed, TaskToken());
    // Neither range nor life is tested again: only the facing decides.
    if (std::abs(AngleToPlayerDirection()) <= _enemySettings()->PlayerAttackAngleThreshold)
        static_cast<IDamagable*>(_playerSystem())->TakeDamage(data.Damage, Params().Enemy->Forward());
}

engine::FireAndForget AttackToPlayerTask::StartAttackCoolDown() {
    // Lowered before the wait, so that CheckForAttack fails until the delay has run out.
    _blackBoard().IsAttackCooldownEnd = false;
    co_await engine::Delay(Params().Enemy->Data->AttackRateInSeconds, TaskToken());
    _blackBoard().IsAttackCooldownEnd = true;
}

float AttackToPlayerTask::AngleToPlayerDirection() const {
    const engine::Vector3 direction = _blackBoard().PlayerDirection;
    // Zero or vertical: no look rotation, so nothing to miss by.
    if (engine::Math::SqrMagnitude(engine::Math::Cross(direction, engine::Vectors::Up)) <= 0.0f) return 0.0f;
    const engine::Quaternion look = engine::Math::LookRotation(direction, engine::Vectors::Up);
    const engine::Quaternion rotation = Params().Enemy->Rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
    // keeps a rounding error from making acos return NaN.
    const float dot = std::min(std::abs(glm::dot(rotation, look)), 1.0f);
    // The dot is the cosine of half the angle: 0.9659 gives 15 degrees, doubled to 30.
    return dot > SAME_ROTATION_DOT ? 0.0f : 2.0f * std::acos(dot) * RADIANS_TO_DEGREES;
}
