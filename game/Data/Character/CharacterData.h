#pragma once

#include <memory>
#include <string_view>

#include "Data/EnemyType.h"
#include "engine/resources/Resources.h"

// The stats every character has.
class CharacterData : public engine::Asset {
public:
    int MaxHealth = 0;
    int Damage = 0;
    float AttackRange = 0.5f;
    float AttackRateInSeconds = 0.5f;

    // The kind of character; nothing in the game reads it.
    virtual ::CharacterType CharacterType() const = 0;

protected:
    CharacterData() = default;
    void ReadCharacter(const engine::AssetReader& reader);
};

// The player's stats for one level.
class PlayerProperties final : public CharacterData {
public:
    static constexpr std::string_view ASSET_TYPE = "PlayerProperties";
    static constexpr int MAX_BULLETS_PER_SHOT = 100;

    float Speed = 4.5f;
    int BulletNumberPerShot = 0;
    float BulletSpeed = 10.0f;

    ::CharacterType CharacterType() const override { return CharacterType::Player; }
    static std::unique_ptr<PlayerProperties> Read(const engine::AssetReader& reader);
};

// One kind of enemy.
class EnemyData final : public CharacterData {
public:
    static constexpr std::string_view ASSET_TYPE = "EnemyData";

    EnemyType Type = EnemyType::Normal;
    float SpeedMultiplier = 0.0f;
    float Mass = 1.0f;
    EnemyAttackType AttackType = static_cast<EnemyAttackType>(0);  // no member until authored

    ::CharacterType CharacterType() const override { return CharacterType::Enemy; }
    static std::unique_ptr<EnemyData> Read(const engine::AssetReader& reader);
};
