#include "Data/LevelData.h"

#include "Utilities/EnumField.h"

WaveData WaveData::Read(const engine::AssetReader& reader) {
    WaveData wave;
    wave.EnemiesType = OptionalEnum(reader, "EnemiesType", wave.EnemiesType);
    // Waves out of order and counts of 0 or fewer are the spawner's to meet as it plays them.
    reader.Read("SpawnTimeAfterLevelStart", wave.SpawnTimeAfterLevelStart);
    wave.EnemyNumber = reader.Required("EnemyNumber", engine::AtMost(MAX_ENEMY_NUMBER));
    return wave;
}

std::unique_ptr<LevelData> LevelData::Read(const engine::AssetReader& reader) {
    auto level = std::make_unique<LevelData>();
    const auto path = reader.Required<std::string>("PlayerProperties");
    try {
        level->PlayerProperties = engine::Resources::Load<::PlayerProperties>(path);
    } catch (const engine::AssetError& error) {
        // Name the referring field too: the referenced file alone does not say who asked for it.
        reader.Fail("PlayerProperties", "refers to a bad asset: " + std::string{error.what()});
    }
    if (!level->PlayerProperties)
        reader.Fail("PlayerProperties", "names no PlayerProperties asset at '" + path + "' (" +
                                            engine::Resources::FilePath(path) + ")");
    // A probability, though any value is taken as it is: below 0 it never happens, above 1 always.
    reader.Read("DifficultyMultiplier", level->DifficultyMultiplier);
    for (const auto& wave : reader.Array("Waves", false)) level->Waves.push_back(WaveData::Read(wave));
    return level;
}
