/*
 * Holds the pool setup for each authored particle type, empty until Read fills it.
 */
#pragma once

#include <memory>

#include "Data/EnemyType.h"
#include "Utilities/PoolSettings.h"
#include "engine/resources/AssetReader.h"

// The particle-effect pool.
class VFXSettings {
public:
    PoolSettingsOf<ParticleType> PoolSettings;  // authored only

    static std::unique_ptr<VFXSettings> Read(const engine::AssetReader& reader);
};
