/*
 * Writes one level's progress as JSON and reads it back under the same four keys, so a key renamed
 * in one method must be renamed in the other. Reading rejects a level below 1 and negative counts
 * or health.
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
    data.LevelNumber = reader.Required("LevelNumber", engine::AtLeast(1));
    data.IsCurrentLevelStarted = reader.Required<bool>("IsCurrentLevelStarted");
    data.DefeatedEnemiesNumber = reader.Required("DefeatedEnemiesNumber", engine::AtLeast(0));
    data.CurrentHealth = reader.Required("CurrentHealth", engine::AtLeast(0));
    return data;
}
