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
    // Members left out keep their code defaults; a member of the wrong type is an error.
    static LevelProgressData FromJson(const engine::AssetReader& reader);
};
