/*
 * Reads the shotgun's angle step, in degrees from 0 to 180, and the pool setup for each authored
 * bullet type.
 */
#include "Settings/WeaponSettings.h"

#include "Settings/PoolSettingsReader.h"

std::unique_ptr<WeaponSettings> WeaponSettings::Read(const engine::AssetReader& reader) {
    auto settings = std::make_unique<WeaponSettings>();
    reader.Read("ShotgunAngleOffsetPerBullet", settings->ShotgunAngleOffsetPerBullet, engine::Between(0.0f, 180.0f));
    settings->PoolSettings = ReadPoolSettings<BulletType>(reader, "PoolSettings");
    return settings;
}
