/*
 * Turns the whole save record into JSON and back, leaving both nested level records to
 * LevelProgressData.
 */
#include "Data/SaveData.h"

engine::Json SaveData::ToJson() const {
    engine::Json json = engine::Json::object();
    json["CurrentLevelProgress"] = CurrentLevelProgress.ToJson();
    json["PreviousLevelProgress"] = PreviousLevelProgress.ToJson();
    json["TotalDefeatedEnemiesNumber"] = TotalDefeatedEnemiesNumber;
    return json;
}

SaveData SaveData::FromJson(const engine::AssetReader& reader) {
    SaveData data;
    // A bad field in either nested record ends the read with an AssetError, so the caller gets no
    // half-filled record.
    data.CurrentLevelProgress = LevelProgressData::FromJson(reader.Object("CurrentLevelProgress"));
    data.PreviousLevelProgress = LevelProgressData::FromJson(reader.Object("PreviousLevelProgress"));
    data.TotalDefeatedEnemiesNumber = reader.Required("TotalDefeatedEnemiesNumber", engine::AtLeast(0));
    return data;
}
