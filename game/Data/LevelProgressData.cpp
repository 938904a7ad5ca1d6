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
    reader.Read("LevelNumber", data.LevelNumber);
    reader.Read("IsCurrentLevelStarted", data.IsCurrentLevelStarted);
    reader.Read("DefeatedEnemiesNumber", data.DefeatedEnemiesNumber);
    reader.Read("CurrentHealth", data.CurrentHealth);
    return data;
}
