#pragma once

#include <optional>

#include "Data/Character/CharacterData.h"
#include "Data/EnemyType.h"
#include "GameElements/Character/IDamagable.h"
#include "Utilities/TransformObject.h"
#include "engine/math/Math.h"

namespace engine {
class ComponentReader;
class NavMeshAgent;
}  // namespace engine
template <typename TObject, typename TEnum>
class Pool;
class CharacterAnimatorController;
class Health;
class MovementController;
class PlayerAttackHandler;
class Weapon;

// The player character as the rest of the game sees it: where it stands, how fast it moves,
// whether it lives. It drives the player's life cycle from the game-state events (set-up at
// game start, respawn at every level start, stop at every level end) and turns the death of
// its health into the player's death event.
class PlayerSystem : public TransformObject, public IDamagable {
public:
    static constexpr engine::Vector3 SPAWN_POSITION{5.0f, 0.0f, -27.0f};
    static constexpr float BLOOD_DESPAWN_DELAY = 0.4f;
    static constexpr float BLOOD_HEIGHT = 1.1f;
    static constexpr float BLOOD_MIN_SCALE = 0.6f;
    static constexpr float BLOOD_MAX_SCALE = 1.0f;

    // Makes OnDead reachable by name, for the health's death binding.
    PlayerSystem();

    // The scene's initial asset until the first level start, then the level's.
    PlayerProperties* Properties = nullptr;

    // False until the first level start; true from each level start until death.
    bool IsAlive() const { return _isAlive; }
    // The navigation agent's current velocity, in units per second.
    engine::Vector3 Velocity() const;

    // Game start: resolves the particle pool, sets up the animator and the attack.
    void Initialize();
    // Level start: back to the spawn point, alive, at the level's full health.
    void Reinitialize();
    // Level end: the stick and the attack stop; everything else stays as it is.
    void Deactivate(bool success);

    // A killing blow runs the death, and with it the whole level end, before the blood effect
    // and the damage event. `hitSpeed` is not read.
    void TakeDamage(int damage, engine::Vector3 hitDirection = engine::Vectors::Zero,
                    std::optional<float> hitSpeed = std::nullopt) override;
    // The health's death handler.
    void OnDead();

    void SetPlayerProperties(PlayerProperties* properties);

    // "Properties" (asset path); "_agent", "_animator", "_movementController", "_attackHandler",
    // "_weapon" and "_health" as object paths, all required.
    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Where the player will be in two seconds at its current velocity.
    void OnDrawGizmos() override;

private:
    int Health() const;
    const PlayerProperties& RequireProperties() const;

    engine::NavMeshAgent* _agent = nullptr;
    CharacterAnimatorController* _animator = nullptr;
    MovementController* _movementController = nullptr;
    PlayerAttackHandler* _attackHandler = nullptr;
    Weapon* _weapon = nullptr;  // nothing reads it; the attack handler has its own reference
    ::Health* _health = nullptr;
    Pool<ParticleType, void>* _particlePool = nullptr;
    bool _isAlive = false;
};
