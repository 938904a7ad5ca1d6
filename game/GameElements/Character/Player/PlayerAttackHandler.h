#pragma once

#include <array>
#include <optional>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Collider;
class ComponentReader;
class NavMeshAgent;
class Transform;
}  // namespace engine
class CharacterAnimatorController;
class Enemy;
class PlayerSettings;
class PlayerSystem;
class Weapon;

// Aims and fires for the player: picks the most suitable enemy in range every half second,
// turns the player towards it every frame and fires whenever the remaining turn is small.
class PlayerAttackHandler final : public engine::Component {
public:
    // At game start: resolves the player and its settings.
    void Initialize();
    // At every level start, once the player stands at its spawn point with full health.
    void Reinitialize();
    // At every level end; the locked target stays until the next Reinitialize releases it.
    void StopActions();

    // "_weapon", "_animator", "_targetIndicator" (a transform) and the optional "_agent", each
    // as an object path.
    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    static constexpr int OVERLAP_RESULT_COUNT = 5;

    engine::FireAndForget TargetSelectionWithOverlapTimer();
    engine::FireAndForget ShootTarget();
    void RecalculateMostSuitableTarget();
    void SelectTarget(Enemy* target);
    void AdjustTargetIndicator();
    void LookTarget();

    Weapon* _weapon = nullptr;
    CharacterAnimatorController* _animator = nullptr;
    engine::NavMeshAgent* _agent = nullptr;
    engine::Transform* _targetIndicator = nullptr;
    PlayerSystem* _playerSystem = nullptr;
    PlayerSettings* _playerSettings = nullptr;
    std::optional<engine::CancellationTokenSource> _CancellationTokenSource;
    Enemy* _currentTarget = nullptr;
    const float _overlapCheckRate = 0.5f;
    engine::Quaternion _targetRotation = engine::IdentityRotation();
    bool _isActive = false;
    float _aimingProgressRatio = 0.0f;
    float _attackRange = 0.0f;
    std::array<engine::Collider*, OVERLAP_RESULT_COUNT> _overlapResults{};
    Enemy* _tempClosestEnemy = nullptr;
    Enemy* _tempLowestHealthEnemy = nullptr;
};
