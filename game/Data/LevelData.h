#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "Data/Character/CharacterData.h"
#include "Data/EnemyType.h"

// One wave of a level's timetable.
struct WaveData {
    // A wave's enemies come from the pool; this many at once is no longer a wave.
    static constexpr int MAX_ENEMY_NUMBER = 10000;

    EnemyType EnemiesType = EnemyType::Normal;
    float SpawnTimeAfterLevelStart = 0.0f;
    int EnemyNumber = 0;

    static WaveData Read(const engine::AssetReader& reader);
};

// One level: the player's stats in it, its difficulty and its wave timetable.
class LevelData final : public engine::Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "LevelData";

    ::PlayerProperties* PlayerProperties = nullptr;  // owned by the resources, kept for the run
    float DifficultyMultiplier = 0.5f;
    std::vector<WaveData> Waves;

    // "PlayerProperties" is the resource path of the level's PlayerProperties asset.
    static std::unique_ptr<LevelData> Read(const engine::AssetReader& reader);
};
