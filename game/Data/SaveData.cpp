/*
 * Turns the player's progress into a JSON object and back; both directions spell out the same key
 * strings, so a key changed on one side only would load as its default.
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
    if (const auto current = reader.ObjectOrKeep("CurrentLevelProgress"))
        data.CurrentLevelProgress = LevelProgressData::FromJson(*current);
    if (const auto previous = reader.ObjectOrKeep("PreviousLevelProgress"))
        data.PreviousLevelProgress = LevelProgressData::FromJson(*previous);
    // A count below 0 is not taken, so the default 0 stays.
    reader.ReadOrKeep("TotalDefeatedEnemiesNumber", data.TotalDefeatedEnemiesNumber, engine::AtLeast(0));
    return data;
}
