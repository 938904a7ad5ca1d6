#pragma once

#include <array>
#include <vector>

#include "Data/BulletType.h"
#include "Data/EnemyType.h"
#include "Data/ShootData.h"
#include "Utilities/IInitializablePoolable.h"
#include "Utilities/Pool.h"
#include "engine/async/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class ComponentReader;
class ParticleSystem;
class TrailRenderer;
}  // namespace engine
class Enemy;

// A pooled bullet. Whether and when it hits is settled by one ray at the moment it is fired;
// afterwards it only flies straight until that time comes.
class Bullet final : public engine::Component, public IInitializablePoolableOf<ShootData> {
public:
    class Pool;

    void OnSpawned(ShootData data) override;
    void OnCreated() override;
    void OnDespawned() override;

    // The source of the pool's timed despawn of the current flight; a hit cancels it.
    void SetCancellationTokenSource(engine::CancellationTokenSource source);

    // "Type", the member of BulletType under which the bullet returns to its pool.
    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    void Update() override;

private:
    void CheckForHit(const ShootData& data);
    void SpawnParticle();
    void PlayEffects();
    void ClearEffects();

    std::vector<engine::TrailRenderer*> _trails;
    std::vector<engine::ParticleSystem*> _particles;
    Bullet::Pool* _bulletPool = nullptr;
    ::Pool<ParticleType>* _particlePool = nullptr;
    engine::CancellationTokenSource _autoDespawnCancellationTokenSource;

public:
    BulletType Type = BulletType::Default;

private:
    ShootData _data;
    std::array<engine::RaycastHit, 1> _hitResults{};
    Enemy* _enemyToHit = nullptr;
    float _hitTime = 0.0f;
};

class Bullet::Pool final : public ::Pool<Bullet, BulletType> {
public:
    explicit Pool(const PoolSettings& poolSettings) : ::Pool<Bullet, BulletType>(poolSettings) {}
};
