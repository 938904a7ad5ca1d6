/*
 * Passes attack, hit and death requests to the animator and remembers a playback speed for each
 * attack type. SetAttackSpeedByAttackRate has to run for a type before GetAttackClipSpeed is asked
 * about it, because the answer comes from the remembered table, not from the animator.
 */
#include "GameElements/Character/Animators/EnemyAnimatorController.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/animation/Animator.h"

namespace {

// Rates above this play the clip at its own speed, however long the clip is.
constexpr float MAX_SCALED_ATTACK_RATE = 1.0f;

}  // namespace

EnemyAnimatorController::EnemyAnimatorController()
    : ATTACK_PARAM(engine::Animator::StringToHash("Attack")),
      ATTACK_TYPE_PARAM(engine::Animator::StringToHash("AttackType")),
      HIT_PARAM(engine::Animator::StringToHash("Hit")) {}

void EnemyAnimatorController::_Awake() { _attackClipSpeeds.clear(); }

void EnemyAnimatorController::SetAttackSpeedByAttackRate(EnemyAttackType attackType, float rate) {
    // A clip of 0.8 s at a rate of 0.5 plays at 0.8 / 0.5 = 1.6 times its speed. At a rate of 2
    // the speed is 1 and no clip is looked up, so a missing one does not throw.
    const float speed = rate > MAX_SCALED_ATTACK_RATE ? 1.0f : GetAttackClipDuration(attackType) / rate;
    _animator->SetFloat(fmt::format(ATTACK_SPEED_PARAM_FORMAT, static_cast<int>(attackType)), speed);
    _attackClipSpeeds[attackType] = speed;
}

float EnemyAnimatorController::GetAttackClipDuration(EnemyAttackType attackType) const {
    const std::string_view name = EnumName(attackType);
    // A value outside the enumeration has no name, so no clip can be its clip.
    if (!name.empty())
        for (const auto& clip : _animator->AnimationClips())
            if (clip.Name == name) return clip.Length;
    throw std::runtime_error("No animation clip found for attack type " + std::string{name});
}

void EnemyAnimatorController::TriggerAttack(EnemyAttackType type) {
    // Set before the trigger, so that the new type is in place when the trigger takes effect.
    _animator->SetInteger(ATTACK_TYPE_PARAM, static_cast<int>(type));
    _animator->SetTrigger(ATTACK_PARAM);
}

float EnemyAnimatorController::GetAttackClipSpeed(EnemyAttackType type) const { return _attackClipSpeeds.at(type); }

void EnemyAnimatorController::TriggerDie() { _animator->SetTrigger("Die"); }

void EnemyAnimatorController::TriggerHit() { _animator->SetTrigger(HIT_PARAM); }
