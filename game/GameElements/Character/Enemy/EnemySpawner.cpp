/*
 * Runs a level's waves as coroutine loops. WavesSpawnLoop waits out the timetable, picks a center
 * and starts EnemiesSpawnLoop without awaiting it, so a long wave can overlap the next. Both loops
 * wait on tokens of one source, which Reinitialize renews before starting them and Reset cancels
 * before it empties the pool.
 */
#include "GameElements/Character/Enemy/EnemySpawner.h"

#include "GameElements/Character/Player/PlayerSystem.h"
#include "Manager/GizmosManager.h"
#include "Settings/EnemySettings.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/presentation/Gizmos.h"

EnemySpawner::EnemySpawner()
    : _enemySettings(ServiceLocator::Resolve<EnemySettings>()),
      _playerSystem(ServiceLocator::Resolve<PlayerSystem>()),
      _enemyPool(ServiceLocator::Resolve<Enemy::Pool>()) {}

void EnemySpawner::Initialize(std::vector<engine::Transform*> spawnPoints) { _spawnPoints = std::move(spawnPoints); }

void EnemySpawner::Reinitialize(const LevelProgressData& progressData, const LevelData& levelData, bool continueLevel) {
    _cts = engine::CancellationTokenSource{};
    _progressData = progressData;
    // Only the address is kept, so the level data must outlive the loops that read it.
    _levelData = &levelData;
    _continueLevel = continueLevel;
    WavesSpawnLoop();
}

void EnemySpawner::Reset() {
    _cts.Cancel();
    _enemyPool->DespawnAll();
}

engine::FireAndForget EnemySpawner::WavesSpawnLoop() {
    float previousStart = 0.0f;
    for (const WaveData& wave : _levelData->Waves) {
        // Start times count from the level start, so each wait is the difference to the wave
        // before: starts of 5 and 12 wait 5, then 7. The waves therefore have to be listed by
        // rising time.
        co_await engine::Delay(wave.SpawnTimeAfterLevelStart - previousStart, _cts.Token());
        previousStart = wave.SpawnTimeAfterLevelStart;
        const engine::Vector3 p = _playerSystem->Position();
        const engine::Vector3 center = ChooseWaveCenter(p);
        // Passes an offset, not a place, so the wave follows the player: with an offset of 20
        // along x, a player who moves from 10 to 15 shifts the spawn area from 30 to 35.
        EnemiesSpawnLoop(wave, center - p);
        Events::Enemies::OnWaveSpawned.Raise();
    }
}

// A draw of 0.2 under a multiplier of 0.3 looks ahead: velocity (2, 0, 0) puts the center 12 units
// along x. A higher draw or a nearly still player gets a random spawn point.
engine::Vector3 EnemySpawner::ChooseWaveCenter(engine::Vector3 playerPosition) const {
    // The number is drawn for every wave; the velocity is looked at only below the multiplier.
    if (engine::Random::Value() < _levelData->DifficultyMultiplier) {
        const engine::Vector3 velocity = _playerSystem->Velocity();
        if (engine::Math::Magnitude(velocity) > SPEED_THRESHOLD) return playerPosition + velocity * LOOK_AHEAD_SECONDS;
    }
    const int index = engine::Random::Range(0, static_cast<int>(_spawnPoints.size()));
    return _spawnPoints.at(static_cast<std::size_t>(index))->Position();
}

// The wave is taken by value, so the coroutine keeps its own copy across the waits.
engine::FireAndForget EnemySpawner::EnemiesSpawnLoop(WaveData waveData, engine::Vector3 distance) {
    for (int i = 0; i < waveData.EnemyNumber; ++i) {
        const engine::Vector3 p = _playerSystem->Position();
        const engine::Vector3 candidate =
            p + distance + engine::Random::InsideUnitSphere() * _enemySettings->SpawnWaveRadius;
        // On the mesh found: the candidate itself may lie under the floor or beyond the ground's edge.
        engine::Vector3 position;
        if (!engine::NavMesh::SamplePosition(candidate, position, NAVMESH_SEARCH_DISTANCE)) {
            GizmosManager::AddDrawAction(
                [candidate] { engine::Gizmos::DrawCube(candidate, engine::Vector3{DEBUG_CUBE_SIZE}); });
            position = engine::Vectors::Zero;
        }
        _enemyPool->Spawn(waveData.EnemiesType, Enemy::SpawnData{position, p, _levelData->DifficultyMultiplier});
        co_await engine::Delay(_enemySettings->InWaveSpawnDelayInSeconds, _cts.Token());
    }
}
