#pragma once

#include <vector>

#include "Data/LevelData.h"
#include "Data/LevelProgressData.h"
#include "GameElements/Character/Enemy/Enemy.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Transform.h"

class EnemySettings;
class PlayerSystem;

// Puts a level's enemies into the scene on the level's wave timetable.
class EnemySpawner {
public:
    // Resolves EnemySettings, PlayerSystem and Enemy::Pool, which must be registered.
    EnemySpawner();

    void Initialize(std::vector<engine::Transform*> spawnPoints);
    // Starts the level's timetable; its first wait begins now.
    void Reinitialize(const LevelProgressData& progressData, const LevelData& levelData, bool continueLevel);
    // Stops the spawning and returns every enemy in the scene to the pool.
    void Reset();

private:
    static constexpr float SPEED_THRESHOLD = 0.3f;
    static constexpr float LOOK_AHEAD_SECONDS = 6.0f;
    static constexpr float NAVMESH_SEARCH_DISTANCE = 32.0f;
    static constexpr float DEBUG_CUBE_SIZE = 0.05f;

    engine::FireAndForget WavesSpawnLoop();
    engine::FireAndForget EnemiesSpawnLoop(WaveData waveData, engine::Vector3 distance);
    engine::Vector3 ChooseWaveCenter(engine::Vector3 playerPosition) const;

    LevelProgressData _progressData;
    const LevelData* _levelData = nullptr;
    bool _continueLevel = false;
    EnemySettings* _enemySettings;
    PlayerSystem* _playerSystem;
    Enemy::Pool* _enemyPool;
    engine::CancellationTokenSource _cts;
    std::vector<engine::Transform*> _spawnPoints;
};
