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
    // Members left out keep their code defaults; a member of the wrong type is an error.
    static SaveData FromJson(const engine::AssetReader& reader);
};
