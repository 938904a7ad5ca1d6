#pragma once

#include <memory>

#include "engine/resources/AssetReader.h"

// Countdown, result popup and number of levels.
class LevelSettings {
public:
    int LevelCountdownDurationInSeconds = 180;
    int PopupDelayAfterDie = 1;
    int MaxLevel = 3;

    static std::unique_ptr<LevelSettings> Read(const engine::AssetReader& reader);
};
