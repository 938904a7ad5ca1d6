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
    if (auto current = reader.OptionalObject("CurrentLevelProgress"))
        data.CurrentLevelProgress = LevelProgressData::FromJson(*current);
    if (auto previous = reader.OptionalObject("PreviousLevelProgress"))
        data.PreviousLevelProgress = LevelProgressData::FromJson(*previous);
    reader.Read("TotalDefeatedEnemiesNumber", data.TotalDefeatedEnemiesNumber);
    return data;
}
