#pragma once

#include <memory>

#include "Data/BulletType.h"
#include "Utilities/PoolSettings.h"
#include "engine/resources/AssetReader.h"

// The shotgun fan and the bullet pool.
class WeaponSettings {
public:
    float ShotgunAngleOffsetPerBullet = 15.0f;
    PoolSettingsOf<BulletType> PoolSettings;  // authored only

    static std::unique_ptr<WeaponSettings> Read(const engine::AssetReader& reader);
};
