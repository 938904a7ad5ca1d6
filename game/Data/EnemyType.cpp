/*
 * Gives each enumerator its spelling as text. EnumMembers in Data/EnumField.h finds an
 * enumeration's members through these names, so an enumerator without a case here cannot be read
 * from an asset.
 */
#include "Data/EnemyType.h"

std::string_view EnumName(EnemyType value) {
    switch (value) {
        case EnemyType::Normal: return "Normal";
        case EnemyType::Elite: return "Elite";
        case EnemyType::Boss: return "Boss";
    }
    // Reached by a value with no enumerator, such as 3; the empty name makes EnumMembers skip it.
    return {};
}

std::string_view EnumName(EnemyAttackType value) {
    switch (value) {
        case EnemyAttackType::Attack1: return "Attack1";
        case EnemyAttackType::Attack2: return "Attack2";
    }
    return {};
}

std::string_view EnumName(CharacterType value) {
    switch (value) {
        case CharacterType::Player: return "Player";
        case CharacterType::Enemy: return "Enemy";
    }
    return {};
}

std::string_view EnumName(ParticleType value) {
    switch (value) {
        case ParticleType::Blood_Enemy: return "Blood_Enemy";
        case ParticleType::Blood_Player: return "Blood_Player";
        case ParticleType::Blood_Explosion: return "Blood_Explosion";
    }
    return {};
}
