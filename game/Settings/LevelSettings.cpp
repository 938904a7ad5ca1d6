#include "Settings/LevelSettings.h"

std::unique_ptr<LevelSettings> LevelSettings::Read(const engine::AssetReader& reader) {
    auto settings = std::make_unique<LevelSettings>();
    reader.Read("LevelCountdownDurationInSeconds", settings->LevelCountdownDurationInSeconds);
    reader.Read("PopupDelayAfterDie", settings->PopupDelayAfterDie);
    reader.Read("MaxLevel", settings->MaxLevel);
    return settings;
}
