#pragma once

#include "Data/LevelProgressData.h"
#include "engine/resources/AssetReader.h"
#include "engine/resources/Json.h"

// The player's progress: the root of the save file; members are written in this order.
class SaveData {
public:
    LevelProgressData CurrentLevelProgress;
    LevelProgressData PreviousLevelProgress;
    int TotalDefeatedEnemiesNumber = 0;

    engine::Json ToJson() const;
    // The game writes every member: one left out, of the wrong type or out of its range is an
    // error. Members the record does not know are passed over.
    static SaveData FromJson(const engine::AssetReader& reader);
};
