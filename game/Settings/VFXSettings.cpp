/*
 * Reads the particle pool, resolving each entry's prefab name to a registered template on the way.
 */
#include "Settings/VFXSettings.h"

#include "Settings/PoolSettingsReader.h"

std::unique_ptr<VFXSettings> VFXSettings::Read(const engine::AssetReader& reader) {
    auto settings = std::make_unique<VFXSettings>();
    settings->PoolSettings = ReadPoolSettings<ParticleType>(reader, "PoolSettings");
    return settings;
}
