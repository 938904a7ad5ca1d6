/*
 * Assembles the whole settings tree by handing each group's nested object to that group's own
 * reader. Enemy, weapon and effect groups look up pool templates while reading, so those must be
 * registered beforehand.
 */
#include "Settings/GameSettings.h"

std::unique_ptr<GameSettings> GameSettings::Read(const engine::AssetReader& reader) {
    auto settings = std::make_unique<GameSettings>();
    settings->PlayerSettings = ::PlayerSettings::Read(reader.Object("PlayerSettings"));
    settings->LevelSettings = ::LevelSettings::Read(reader.Object("LevelSettings"));
    settings->WeaponSettings = ::WeaponSettings::Read(reader.Object("WeaponSettings"));
    settings->EnemySettings = ::EnemySettings::Read(reader.Object("EnemySettings"));
    settings->SaveSettings = ::SaveSettings::Read(reader.Object("SaveSettings"));
    settings->VFXSettings = ::VFXSettings::Read(reader.Object("VFXSettings"));
    return settings;
}
