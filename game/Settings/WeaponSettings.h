#pragma once

#include "GameElements/Weapon/BulletType.h"
#include "Utilities/PoolSettings.h"

// The shotgun fan and the bullet pool.
class WeaponSettings {
public:
    float ShotgunAngleOffsetPerBullet = 15.0f;
    PoolSettingsOf<BulletType> PoolSettings;
};
