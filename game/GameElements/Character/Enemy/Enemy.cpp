/*
 * Carries a pooled enemy through its lives. OnCreated does the wiring that lasts as long as the
 * instance, OnSpawned restores health, collider and tree for one life, and OnDespawned stops what
 * could run on into the next. While the enemy lives, Update ticks the behaviour tree. A hit goes
 * to Health, which may call OnDead by name before TakeDamage returns. Push, death and despawn
 * share the agent's switch, and the cancellation source ties each push to its hit.
 */
#include "GameElements/Character/Enemy/Enemy.h"

#include "GameElements/Character/Animators/EnemyAnimatorController.h"
#include "GameElements/Character/Enemy/AI/EnemyBehaviourTree.h"
#include "GameElements/Character/Health.h"
#include "Settings/EnemySettings.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/SceneAssembler.h"
#include "engine/navigation/steering/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"

namespace {

constexpr float BLOOD_EXPLOSION_LIFETIME = 1.0f;
constexpr engine::Vector3 BLOOD_EXPLOSION_OFFSET{0.0f, 1.4f, 0.0f};

}  // namespace

Enemy::Enemy() {
    RegisterMethod("OnDead", [this] { OnDead(); });
}

// Defaulted here because the header only forward-declares EnemyBehaviourTree, and unique_ptr needs
// the complete type to delete it.
Enemy::~Enemy() = default;

int Enemy::Health() const { return _health->CurrentHealth(); }

float Enemy::AgentSpeed() const { return _agent->Speed(); }

void Enemy::OnCreated() {
    _enemySettings = ServiceLocator::Resolve<EnemySettings>();
    _particlePool = ServiceLocator::Resolve<::Pool<ParticleType>>();
    _initialized = true;
    // The tree turns the enemy; the agent only moves it.
    _agent->SetUpdateUpAxis(false);
    _agent->SetUpdateRotation(false);
    _agent->SetSpeed(_enemySettings->BaseSpeed * Data->SpeedMultiplier);
    _behaviourTree = std::make_unique<EnemyBehaviourTree>(EnemyBehaviourTree::TreeParams{this, _agent, Animator});
    _health->Initialize(Data->MaxHealth);
    Animator->SetAttackSpeedByAttackRate(Data->AttackType, Data->AttackRateInSeconds);
    Animator->Initialize(_enemySettings->BaseSpeed);
    _hitCancellationTokenSource = engine::CancellationTokenSource{};
}

void Enemy::OnSpawned(SpawnData spawnData) {
    ++_spawnCount;
    SetPosition(spawnData.Position);
    _collider->SetEnabled(true);
    // Also reactivates the health's holder object, which OnDead switched off in the previous life.
    _health->Initialize(Data->MaxHealth);
    _behaviourTree->ReInitialize(spawnData.DifficultyMultiplier);
    _isAlive = true;
}

void Enemy::OnDespawned() {
    _behaviourTree->Stop();
    _agent->SetEnabled(false);
    // A push still running would otherwise move, and switch the agent of, the next life.
    _hitCancellationTokenSource.Cancel();
}

void Enemy::Update() {
    if (_initialized && _isAlive) _behaviourTree->Update();
}

// The tree reads the agent's switch and moves it.
void Enemy::PrefetchUpdate() const { engine::Prefetch(_agent, 0, 4); }

void Enemy::TakeDamage(int damage, engine::Vector3 hitDirection, std::optional<float> hitSpeed) {
    // Bullets already on their way when the enemy died land here.
    if (!_isAlive) return;
    // Cancel before replacing: the old source is the only handle on a push still running, and a
    // cancelled source cannot serve the next one.
    _hitCancellationTokenSource.Cancel();
    _hitCancellationTokenSource = engine::CancellationTokenSource{};
    // A killing hit runs the whole death inside this call, before the push starts.
    _health->TakeDamage(damage);
    Animator->TriggerHit();
    // After a killing hit OnDead has cancelled the new source, so this push receives a token that
    // is already cancelled.
    HitImpulse(hitDirection, hitSpeed);
}

engine::FireAndForget Enemy::HitImpulse(engine::Vector3 hitDirection, std::optional<float> hitSpeed) {
    _agent->SetEnabled(false);
    const float distance = _enemySettings->BaseImpulseDistance / Data->Mass;
    const engine::Vector3 endPoint = Position() + hitDirection * distance;
    // With a base distance of 2 and a mass of 4 the push covers 0.5; a hit speed of 15 then gives
    // 0.5 / (15 / 30) = 1 second.
    const float duration =
        hitSpeed ? distance / (*hitSpeed / static_cast<float>(IMPULSE_TIME_FACTOR)) : 0.0f;
    // The token of this moment: a later hit or the death cancels exactly this push.
    co_await engine::Tween::Move(GetTransform(), endPoint, duration, engine::Ease::OutQuart,
                                 _hitCancellationTokenSource.Token());
    // Meant for a push that ran to its end; after a death or despawn the agent has to stay off.
    _agent->SetEnabled(true);
}

void Enemy::OnDead() {
    // Health repeats its death event for each hit that leaves it at zero, so this guard keeps the
    // death to one per life.
    if (!_isAlive) return;
    _isAlive = false;
    _collider->SetEnabled(false);
    Animator->TriggerDie();
    _health->Activate(false);
    _agent->SetEnabled(false);
    engine::Transform* effect = _particlePool->Spawn(ParticleType::Blood_Explosion, BLOOD_EXPLOSION_LIFETIME);
    effect->SetPosition(Position() + BLOOD_EXPLOSION_OFFSET);
    _hitCancellationTokenSource.Cancel();
    // Raised last, so listeners find the enemy already marked dead, with its collider and agent
    // off.
    Events::Enemies::OnEnemyDead.Raise(this);
}

void Enemy::ReadEditorData(const engine::ComponentReader& reader) {
    reader.Asset("Data", Data);
    reader.Link("Animator", Animator);
    reader.Link("_health", _health);
    reader.Link("_agent", _agent);
    reader.Link("_rb", _rb);
    reader.Link("_collider", _collider);
}
