/*
 * Settles a pooled bullet's hit with one ray when it is spawned, then moves it each frame and
 * deals the damage once game time reaches the computed moment of impact. OnCreated must come
 * before the first OnSpawned, because it looks up the pools and effects that a flight uses. A
 * flight that hits cancels the pool's timed despawn before handing the bullet back.
 */
#include "GameElements/Weapon/Bullet.h"

#include "GameElements/Character/Enemy/Enemy.h"
#include "Utilities/EnumField.h"
#include "Utilities/GlobalVariables.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/presentation/TrailRenderer.h"
#include "engine/time/Time.h"

namespace {
// Turns the layer's index into the one-bit mask the raycast filters by: index 3 would give 1 << 3
// = 8.
constexpr int ENEMY_LAYER_MASK = 1 << GlobalVariables::Layers::ENEMY;
constexpr float BLOOD_DESPAWN_DELAY = 0.4f;
constexpr float BLOOD_MIN_SCALE = 0.6f;
constexpr float BLOOD_MAX_SCALE = 1.0f;
}  // namespace

void Bullet::ReadEditorData(const engine::ComponentReader& reader) {
    Type = OptionalEnum(reader.Fields(), "Type", BulletType::Default);
}

void Bullet::OnCreated() {
    // The pool calls this while the instance is still inactive, so the searches take inactive
    // objects too; skipping them would find nothing.
    _trails = GetGameObject().GetComponentsInChildren<engine::TrailRenderer>(true);
    _particles = GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true);
    _bulletPool = ServiceLocator::Resolve<Bullet::Pool>();
    _particlePool = ServiceLocator::Resolve<::Pool<ParticleType>>();
    _hitResults = {};
    ClearEffects();
}

void Bullet::OnSpawned(ShootData data) {
    // A reused instance still holds the last flight's target. With the hit time back at zero, a
    // stale pointer would be struck on the first Update even if the new ray missed.
    _enemyToHit = nullptr;
    _data = data;
    _hitResults[0] = engine::RaycastHit{};
    _hitTime = 0.0f;

    engine::Transform& transform = GetTransform();
    transform.SetPosition(data.StartPosition);
    transform.SetForward(data.Direction);

    // Needs the position set above, since the ray starts at the transform.
    CheckForHit(data);
    PlayEffects();
}

void Bullet::OnDespawned() { ClearEffects(); }

void Bullet::SetCancellationTokenSource(engine::CancellationTokenSource source) {
    _autoDespawnCancellationTokenSource = std::move(source);
}

void Bullet::Update() {
    engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + _data.Direction * (_data.Speed * engine::Time::DeltaTime()));

    if (!_enemyToHit || static_cast<float>(engine::Time::GameTime()) < _hitTime) return;
    _enemyToHit->TakeDamage(_data.Damage, transform.Forward(), _data.Speed);
    SpawnParticle();
    // Otherwise the timer could return this bullet a second time, perhaps in the middle of its
    // next flight.
    _autoDespawnCancellationTokenSource.Cancel();
    _bulletPool->Despawn(this, Type);
}

// The speed doubles as the ray's length, so only enemies within one second of flight are found. At
// speed 20 the ray is 20 long, and a hit at distance 5 falls 5 / 20 = 0.25 seconds from now.
void Bullet::CheckForHit(const ShootData& data) {
    // The count is not read: the slot was emptied before, so a miss leaves it empty.
    engine::Physics::RaycastNonAlloc(GetTransform().Position(), data.Direction, _hitResults, data.Speed,
                                     ENEMY_LAYER_MASK);
    const engine::RaycastHit& hit = _hitResults[0];
    if (!hit.Collider) return;
    _enemyToHit = hit.Collider->GetComponent<Enemy>();
    _hitTime = static_cast<float>(engine::Time::GameTime()) + hit.Distance / data.Speed;
}

void Bullet::SpawnParticle() {
    engine::Transform* blood = _particlePool->Spawn(ParticleType::Blood_Enemy, BLOOD_DESPAWN_DELAY);
    const engine::Transform& transform = GetTransform();
    blood->SetPosition(transform.Position());
    blood->SetRotation(transform.Rotation());
    const float scale = engine::Random::Range(BLOOD_MIN_SCALE, BLOOD_MAX_SCALE);
    blood->SetLocalScale(engine::Vector3{scale});
}

void Bullet::PlayEffects() {
    for (engine::ParticleSystem* particle : _particles) particle->Play();
}

void Bullet::ClearEffects() {
    for (engine::TrailRenderer* trail : _trails) trail->Clear();
}
