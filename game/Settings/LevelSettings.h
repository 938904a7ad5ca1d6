#pragma once

// Countdown, result popup and number of levels.
class LevelSettings {
public:
    int LevelCountdownDurationInSeconds = 180;
    int PopupDelayAfterDie = 1;
    int MaxLevel = 3;
};
