#pragma once

#include "Data/Character/CharacterData.h"
#include "Data/EnemyType.h"
#include "Utilities/IInitializablePoolable.h"
#include "Utilities/IPoolableInitializationData.h"
#include "Utilities/Pool.h"
#include "Utilities/TransformObject.h"
#include "engine/math/Math.h"

namespace engine {
class ComponentReader;
}

// What a spawn hands to an enemy.
struct EnemySpawnData : IPoolableInitializationData {
    EnemySpawnData() = default;
    EnemySpawnData(engine::Vector3 position, engine::Vector3 lookAtPosition, float difficultyMultiplier)
        : DifficultyMultiplier(difficultyMultiplier), Position(position), LookAtPosition(lookAtPosition) {}

    float DifficultyMultiplier = 0.0f;
    engine::Vector3 Position{0.0f};
    engine::Vector3 LookAtPosition{0.0f};
};

// A pooled enemy. So far its pooled life only: placement on spawn and liveness; its behaviour
// tree, health, hits and death come with the rest of the enemy.
class Enemy final : public TransformObject, public IInitializablePoolableOf<EnemySpawnData> {
public:
    using SpawnData = EnemySpawnData;
    class Pool;

    EnemyData* Data = nullptr;

    bool IsAlive() const { return _isAlive; }
    // How many times the pool has handed this instance out; tells one life from the next.
    int SpawnCount() const { return _spawnCount; }

    void OnCreated() override;
    void OnSpawned(SpawnData spawnData) override;
    void OnDespawned() override;

    void ReadEditorData(const engine::ComponentReader& reader);

private:
    bool _initialized = false;
    bool _isAlive = false;
    int _spawnCount = 0;
};

class Enemy::Pool final : public ::Pool<Enemy, EnemyType> {
public:
    explicit Pool(const PoolSettings& poolSettings) : ::Pool<Enemy, EnemyType>(poolSettings) {}
};
