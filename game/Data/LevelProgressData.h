#pragma once

#include "engine/resources/AssetReader.h"
#include "engine/resources/Json.h"

// The progress of one level in the save file; members are written in this order.
class LevelProgressData {
public:
    int LevelNumber = 1;
    bool IsCurrentLevelStarted = false;
    int DefeatedEnemiesNumber = 0;
    int CurrentHealth = 0;

    // A member-wise copy, a record of its own.
    LevelProgressData Clone() const { return *this; }

    engine::Json ToJson() const;
    // Takes the members it finds: one left out keeps its default, and so, with a warning line,
    // does one its field cannot take. A level number above the settings' last level is the
    // level system's to handle.
    static LevelProgressData FromJson(const engine::AssetReader& reader);
};
