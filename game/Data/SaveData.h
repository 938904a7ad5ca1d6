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
    // Takes the members it finds, so that what can be kept of a player's progress is kept: one
    // left out keeps its default, and so, with a warning line, does one its field cannot take.
    // Members the record does not know are passed over.
    static SaveData FromJson(const engine::AssetReader& reader);
};
