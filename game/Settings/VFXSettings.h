#pragma once

#include "Data/EnemyType.h"
#include "Utilities/PoolSettings.h"

// The particle-effect pool.
class VFXSettings {
public:
    PoolSettingsOf<ParticleType> PoolSettings;
};
