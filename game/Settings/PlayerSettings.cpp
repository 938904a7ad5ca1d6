/*
 * Reads the player's aiming values from an asset, each checked against its range.
 */
#include "Settings/PlayerSettings.h"

std::unique_ptr<PlayerSettings> PlayerSettings::Read(const engine::AssetReader& reader) {
    auto settings = std::make_unique<PlayerSettings>();
    reader.Read("AimOffset", settings->AimOffset, engine::Between(-180.0f, 180.0f));
    // Above shuts out 0 itself, which AtLeast would let through.
    reader.Read("LookNewTargetSpeed", settings->LookNewTargetSpeed, engine::Above(0.0f));
    reader.Read("AimingProgressShootingThreshold", settings->AimingProgressShootingThreshold,
                engine::Between(0.0f, 1.0f));
    return settings;
}
