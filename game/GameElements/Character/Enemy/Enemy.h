#pragma once

#include <memory>
#include <optional>

#include "Data/Character/CharacterData.h"
#include "Data/EnemyType.h"
#include "GameElements/Character/IDamagable.h"
#include "Utilities/IInitializablePoolable.h"
#include "Utilities/IPoolableInitializationData.h"
#include "Utilities/Pool.h"
#include "Utilities/TransformObject.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/math/Math.h"

namespace engine {
class Collider;
class ComponentReader;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

class EnemyAnimatorController;
class EnemyBehaviourTree;
class EnemySettings;
class Health;

// What a spawn hands to an enemy.
struct EnemySpawnData : IPoolableInitializationData {
    EnemySpawnData() = default;
    EnemySpawnData(engine::Vector3 position, engine::Vector3 lookAtPosition, float difficultyMultiplier)
        : DifficultyMultiplier(difficultyMultiplier), Position(position), LookAtPosition(lookAtPosition) {}

    float DifficultyMultiplier = 0.0f;
    engine::Vector3 Position{0.0f};
    engine::Vector3 LookAtPosition{0.0f};
};

// A pooled enemy: runs its behaviour tree while alive, is pushed back by hits and dies once
// per life, when its health reaches zero.
class Enemy final : public TransformObject, public IInitializablePoolableOf<EnemySpawnData>, public IDamagable {
    // What every frame's update reads, first: on the line after the bases, not three lines on.
    std::unique_ptr<EnemyBehaviourTree> _behaviourTree;
    engine::NavMeshAgent* _agent = nullptr;
    bool _initialized = false;
    bool _isAlive = false;
    int _spawnCount = 0;  // in the padding

public:
    using SpawnData = EnemySpawnData;
    class Pool;

    // The divisor of the hit speed in a push's duration.
    static constexpr int IMPULSE_TIME_FACTOR = 30;

    Enemy();
    ~Enemy() override;

    EnemyData* Data = nullptr;
    EnemyAnimatorController* Animator = nullptr;

    bool IsAlive() const { return _isAlive; }
    // The health's current hit points.
    int Health() const;
    // The navigation agent's speed.
    float AgentSpeed() const;
    // How many times the pool has handed this instance out; tells one life from the next.
    int SpawnCount() const { return _spawnCount; }
    // Built by the creation hook.
    const EnemyBehaviourTree& GetBehaviourTree() const { return *_behaviourTree; }

    void OnCreated() override;
    void OnSpawned(SpawnData spawnData) override;
    void OnDespawned() override;
    // Every caller gives a hit speed; a hit without one pushes at once.
    void TakeDamage(int damage, engine::Vector3 hitDirection, std::optional<float> hitSpeed = std::nullopt) override;

    // The health's death event; reachable by name ("OnDead") for the editor binding.
    void OnDead();

    // "Data" (asset), "Animator", "_health", "_agent", "_rb", "_collider" (object paths).
    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    void Update() override;
    void PrefetchUpdate() const override;

private:
    engine::FireAndForget HitImpulse(engine::Vector3 hitDirection, std::optional<float> hitSpeed);

    ::Health* _health = nullptr;
    engine::Rigidbody* _rb = nullptr;
    engine::Collider* _collider = nullptr;
    EnemySettings* _enemySettings = nullptr;
    ::Pool<ParticleType>* _particlePool = nullptr;
    engine::CancellationTokenSource _hitCancellationTokenSource;
};

class Enemy::Pool final : public ::Pool<Enemy, EnemyType> {
public:
    explicit Pool(const PoolSettings& poolSettings) : ::Pool<Enemy, EnemyType>(poolSettings) {}
};
