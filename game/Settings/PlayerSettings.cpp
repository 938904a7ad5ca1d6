#include "Settings/PlayerSettings.h"

std::unique_ptr<PlayerSettings> PlayerSettings::Read(const engine::AssetReader& reader) {
    auto settings = std::make_unique<PlayerSettings>();
    reader.Read("AimOffset", settings->AimOffset);
    reader.Read("LookNewTargetSpeed", settings->LookNewTargetSpeed);
    reader.Read("AimingProgressShootingThreshold", settings->AimingProgressShootingThreshold);
    return settings;
}
