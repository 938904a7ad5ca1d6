#pragma once

#include <string_view>
#include <unordered_map>

#include "Data/EnemyType.h"
#include "GameElements/Character/Animators/CharacterAnimatorController.h"

// The enemy's animator driver: the character's movement parameters plus the attack, hit and
// death animations, with the attack clip's playback speed fitted to the enemy's attack rate.
class EnemyAnimatorController : public CharacterAnimatorController {
public:
    EnemyAnimatorController();

    // Plays the clip of the type so that one attack lasts `rate` seconds; rates above one
    // second play it at its own speed. Throws std::runtime_error when a rate of one second or
    // less finds no clip named after the type.
    void SetAttackSpeedByAttackRate(EnemyAttackType attackType, float rate);
    void TriggerAttack(EnemyAttackType type);
    // The speed last set for the type; std::out_of_range for a type never set.
    float GetAttackClipSpeed(EnemyAttackType type) const;
    void TriggerDie();
    // Fires "Hit"; the death's state is final, so a killing hit shows only the death.
    void TriggerHit();

protected:
    void _Awake() override;

private:
    const int ATTACK_PARAM;
    const int ATTACK_TYPE_PARAM;
    const int HIT_PARAM;
    static constexpr std::string_view ATTACK_SPEED_PARAM_FORMAT = "Attack{0}_Speed";
    std::unordered_map<EnemyAttackType, float> _attackClipSpeeds;

    float GetAttackClipDuration(EnemyAttackType attackType) const;
};
