#include "Data/Character/CharacterData.h"

#include "Utilities/EnumField.h"

using engine::Above;
using engine::AtLeast;
using engine::Between;

void CharacterData::ReadCharacter(const engine::AssetReader& reader) {
    MaxHealth = reader.Required("MaxHealth", AtLeast(1));
    Damage = reader.Required("Damage", AtLeast(0));
    reader.Read("AttackRange", AttackRange, AtLeast(0.0f));
    // Attacks are timed by it, and the enemy's attack animation is scaled by it.
    reader.Read("AttackRateInSeconds", AttackRateInSeconds, Above(0.0f));
}

std::unique_ptr<PlayerProperties> PlayerProperties::Read(const engine::AssetReader& reader) {
    auto properties = std::make_unique<PlayerProperties>();
    properties->ReadCharacter(reader);
    reader.Read("Speed", properties->Speed, AtLeast(0.0f));
    // Each bullet of a shot comes from the pool; a fan wider than this is no shot.
    reader.Read("BulletNumberPerShot", properties->BulletNumberPerShot, Between(0, MAX_BULLETS_PER_SHOT));
    reader.Read("BulletSpeed", properties->BulletSpeed, AtLeast(0.0f));
    return properties;
}

std::unique_ptr<EnemyData> EnemyData::Read(const engine::AssetReader& reader) {
    auto data = std::make_unique<EnemyData>();
    data->ReadCharacter(reader);
    data->Type = RequiredEnum<EnemyType>(reader, "Type");
    data->SpeedMultiplier = reader.Required("SpeedMultiplier", AtLeast(0.0f));
    reader.Read("Mass", data->Mass, Above(0.0f));  // divides the push of a hit
    data->AttackType = RequiredEnum<EnemyAttackType>(reader, "AttackType");
    return data;
}
