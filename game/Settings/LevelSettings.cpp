#include "Settings/LevelSettings.h"

std::unique_ptr<LevelSettings> LevelSettings::Read(const engine::AssetReader& reader) {
    auto settings = std::make_unique<LevelSettings>();
    // A countdown of 0 ends inside the level start, before anyone listens: the level is never won.
    reader.Read("LevelCountdownDurationInSeconds", settings->LevelCountdownDurationInSeconds, engine::AtLeast(1));
    reader.Read("PopupDelayAfterDie", settings->PopupDelayAfterDie, engine::AtLeast(0));
    reader.Read("MaxLevel", settings->MaxLevel, engine::AtLeast(1));
    return settings;
}
