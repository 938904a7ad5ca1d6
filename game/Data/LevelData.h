#pragma once

#include <vector>

#include "Data/Character/CharacterData.h"
#include "Data/EnemyType.h"

// One wave of a level's timetable.
struct WaveData {
    EnemyType EnemiesType = EnemyType::Normal;
    float SpawnTimeAfterLevelStart = 0.0f;
    int EnemyNumber = 0;
};

// One level: the player's stats in it, its difficulty and its wave timetable.
class LevelData final : public engine::Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "LevelData";

    ::PlayerProperties* PlayerProperties = nullptr;
    float DifficultyMultiplier = 0.5f;
    std::vector<WaveData> Waves;

    static std::unique_ptr<LevelData> Read(const engine::AssetReader& reader);
};
