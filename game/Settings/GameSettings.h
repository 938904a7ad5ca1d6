/*
 * Gathers the settings groups into one asset that owns them, so a raw pointer to a group is good
 * only while this object lives.
 */
#pragma once

#include <memory>
#include <string_view>

#include "Settings/EnemySettings.h"
#include "Settings/LevelSettings.h"
#include "Settings/PlayerSettings.h"
#include "Settings/SaveSettings.h"
#include "Settings/VFXSettings.h"
#include "Settings/WeaponSettings.h"
#include "engine/resources/Resources.h"

// Every tuning value that is not per character or per level, in six groups.
class GameSettings final : public engine::Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "GameSettings";

    // Each member has the name of its type and hides it inside the class, hence the leading :: on
    // the types.
    std::unique_ptr<::PlayerSettings> PlayerSettings;
    std::unique_ptr<::LevelSettings> LevelSettings;
    std::unique_ptr<::WeaponSettings> WeaponSettings;
    std::unique_ptr<::EnemySettings> EnemySettings;
    std::unique_ptr<::SaveSettings> SaveSettings;
    std::unique_ptr<::VFXSettings> VFXSettings;

    static std::unique_ptr<GameSettings> Read(const engine::AssetReader& reader);
};
