/*
 * Turns one level's progress into a JSON object and back; both directions use the same four keys,
 * so a key must be renamed in both.
 */
#include "Data/LevelProgressData.h"

engine::Json LevelProgressData::ToJson() const {
    engine::Json json = engine::Json::object();
    json["LevelNumber"] = LevelNumber;
    json["IsCurrentLevelStarted"] = IsCurrentLevelStarted;
    json["DefeatedEnemiesNumber"] = DefeatedEnemiesNumber;
    json["CurrentHealth"] = CurrentHealth;
    return json;
}

LevelProgressData LevelProgressData::FromJson(const engine::AssetReader& reader) {
    LevelProgressData data;
    // Levels count from 1, so a 0 is turned down and the default stays.
    reader.ReadOrKeep("LevelNumber", data.LevelNumber, engine::AtLeast(1));
    reader.ReadOrKeep("IsCurrentLevelStarted", data.IsCurrentLevelStarted);
    reader.ReadOrKeep("DefeatedEnemiesNumber", data.DefeatedEnemiesNumber, engine::AtLeast(0));
    reader.ReadOrKeep("CurrentHealth", data.CurrentHealth, engine::AtLeast(0));
    return data;
}
