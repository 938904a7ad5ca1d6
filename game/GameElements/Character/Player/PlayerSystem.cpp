/*
 * Passes game-state events on to the player's parts: animator, movement, health, agent and attack.
 * Game start prepares them, each level start revives them from the current Properties, and level
 * end stops steering and attacking. Damage goes to the health component, whose death binding leads
 * back into OnDead. Initialize has to run before the first hit, because TakeDamage spawns its
 * blood from the pool resolved there.
 */
#include "GameElements/Character/Player/PlayerSystem.h"

#include <stdexcept>

#include "GameElements/Character/Animators/CharacterAnimatorController.h"
#include "GameElements/Character/Health.h"
#include "GameElements/Character/Player/MovementController.h"
#include "GameElements/Character/Player/PlayerAttackHandler.h"
#include "GameElements/Weapon/Weapon.h"
#include "Utilities/Events.h"
#include "Utilities/Pool.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/navigation/steering/NavMeshAgent.h"
#include "engine/presentation/Gizmos.h"

namespace {

constexpr engine::Color DEBUG_SPHERE_COLOR{0.0f, 1.0f, 1.0f, 1.0f};
constexpr float DEBUG_SPHERE_RADIUS = 0.1f;
constexpr float DEBUG_LOOKAHEAD_SECONDS = 2.0f;

}  // namespace

PlayerSystem::PlayerSystem() { RegisterMethod("OnDead", [this] { OnDead(); }); }

engine::Vector3 PlayerSystem::Velocity() const { return _agent->Velocity(); }

int PlayerSystem::Health() const { return _health->CurrentHealth(); }

const PlayerProperties& PlayerSystem::RequireProperties() const {
    // Game start and level start both go through this check, so a missing asset stops them with a
    // clear message instead of a null dereference.
    if (!Properties) throw std::logic_error("NullReferenceException: PlayerSystem has no Properties.");
    return *Properties;
}

void PlayerSystem::OnEnable() {
    Events::GameStates::OnGameStarted.Subscribe<&PlayerSystem::Initialize>(this);
    Events::GameStates::OnLevelStarted.Subscribe<&PlayerSystem::Reinitialize>(this);
    Events::GameStates::OnLevelEnd.Subscribe<&PlayerSystem::Deactivate>(this);
}

// Mirrors OnEnable one for one, so a disabled player receives none of the three events.
void PlayerSystem::OnDisable() {
    Events::GameStates::OnGameStarted.Unsubscribe<&PlayerSystem::Initialize>(this);
    Events::GameStates::OnLevelStarted.Unsubscribe<&PlayerSystem::Reinitialize>(this);
    Events::GameStates::OnLevelEnd.Unsubscribe<&PlayerSystem::Deactivate>(this);
}

void PlayerSystem::Initialize() {
    engine::Log::Info("Initializing Player..");
    _particlePool = ServiceLocator::Resolve<Pool<ParticleType>>();
    _animator->Initialize(RequireProperties().Speed);
    _attackHandler->Initialize();
}

void PlayerSystem::Reinitialize() {
    engine::Log::Info("Reinitializing Player..");
    _isAlive = true;
    SetPosition(SPAWN_POSITION);
    const PlayerProperties& properties = RequireProperties();
    // Repeated at each level start because the level may have brought properties with a different
    // speed.
    _animator->Initialize(properties.Speed);
    _animator->SetDead(false);
    _movementController->Activate(true);
    // These two calls undo what OnDead switched off; after a level that was won they are already
    // on.
    _health->Activate(true);
    _agent->SetEnabled(true);
    _health->Initialize(properties.MaxHealth);
    // Comes last because it starts the targeting and shooting coroutines, which work with the
    // position and properties set up above.
    _attackHandler->Reinitialize();
}

// The result is ignored: a win and a loss stop the player in the same way.
void PlayerSystem::Deactivate(bool /*success*/) {
    _movementController->Activate(false);
    _attackHandler->StopActions();
}

void PlayerSystem::TakeDamage(int damage, engine::Vector3 hitDirection, std::optional<float> /*hitSpeed*/) {
    _health->TakeDamage(damage);
    engine::Transform* blood = _particlePool->Spawn(ParticleType::Blood_Player, BLOOD_DESPAWN_DELAY);
    blood->SetPosition(Position() + engine::Vectors::Up * BLOOD_HEIGHT);
    blood->SetRotation(engine::Math::LookRotation(hitDirection, engine::Vectors::Up));
    blood->SetLocalScale(engine::Vectors::One * engine::Random::Range(BLOOD_MIN_SCALE, BLOOD_MAX_SCALE));
    // Health is read after the damage was applied, so listeners get the remaining amount next to
    // the size of the blow.
    Events::Player::OnDamageTake.Raise(damage, Health());
}

void PlayerSystem::OnDead() {
    // Cleared before the event goes out, so a listener that asks IsAlive already gets false.
    _isAlive = false;
    _animator->SetDead(true);
    _health->Activate(false);
    _agent->SetEnabled(false);
    Events::Player::OnPlayerDead.Raise();
}

// Stores the pointer and applies nothing itself. Shots use the new values from the next one on,
// while maximum health and attack range wait for the next Reinitialize.
void PlayerSystem::SetPlayerProperties(PlayerProperties* properties) { Properties = properties; }

void PlayerSystem::OnDrawGizmos() {
    engine::Gizmos::SetColor(DEBUG_SPHERE_COLOR);
    // At 3 units per second the sphere is drawn 6 units ahead; a standing player has it at its own
    // position.
    engine::Gizmos::DrawSphere(Position() + DEBUG_LOOKAHEAD_SECONDS * Velocity(), DEBUG_SPHERE_RADIUS);
}

void PlayerSystem::ReadEditorData(const engine::ComponentReader& reader) {
    reader.Asset("Properties", Properties);
    reader.Link("_agent", _agent);
    reader.Link("_animator", _animator);
    reader.Link("_movementController", _movementController);
    reader.Link("_attackHandler", _attackHandler);
    reader.Link("_weapon", _weapon);
    reader.Link("_health", _health);
}
