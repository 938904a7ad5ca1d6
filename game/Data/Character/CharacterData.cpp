#include "Data/Character/CharacterData.h"

#include "Data/EnumField.h"

void CharacterData::ReadCharacter(const engine::AssetReader& reader) {
    MaxHealth = reader.Required<int>("MaxHealth");
    Damage = reader.Required<int>("Damage");
    reader.Read("AttackRange", AttackRange);
    reader.Read("AttackRateInSeconds", AttackRateInSeconds);
}

std::unique_ptr<PlayerProperties> PlayerProperties::Read(const engine::AssetReader& reader) {
    auto properties = std::make_unique<PlayerProperties>();
    properties->ReadCharacter(reader);
    reader.Read("Speed", properties->Speed);
    reader.Read("BulletNumberPerShot", properties->BulletNumberPerShot);
    reader.Read("BulletSpeed", properties->BulletSpeed);
    return properties;
}

std::unique_ptr<EnemyData> EnemyData::Read(const engine::AssetReader& reader) {
    auto data = std::make_unique<EnemyData>();
    data->ReadCharacter(reader);
    data->Type = RequiredEnum<EnemyType>(reader, "Type");
    data->SpeedMultiplier = reader.Required<float>("SpeedMultiplier");
    reader.Read("Mass", data->Mass);
    data->AttackType = RequiredEnum<EnemyAttackType>(reader, "AttackType");
    return data;
}
