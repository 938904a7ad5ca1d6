/*
 * Runs three activities side by side on shared state. A timer coroutine chooses _currentTarget,
 * Update turns the player towards it and writes _aimingProgressRatio, and a second coroutine reads
 * both to decide when the weapon fires. Initialize has to come first, because Reinitialize already
 * reads the player's properties. Reinitialize then starts both coroutines for the level, and
 * StopActions ends them through _isActive and the cancellation source.
 */
#include "GameElements/Character/Player/PlayerAttackHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "GameElements/Character/Animators/CharacterAnimatorController.h"
#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "GameElements/Weapon/Weapon.h"
#include "Settings/PlayerSettings.h"
#include "Utilities/Events.h"
#include "Utilities/GlobalVariables.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/navigation/steering/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

namespace {

// The physics query takes a bit mask, not a layer number: a layer numbered 3 would give 1 << 3 =
// 8.
constexpr int ENEMY_LAYER_MASK = 1 << GlobalVariables::Layers::ENEMY;
// The weakest enemy wins while closest² / its distance² stays above this.
constexpr float LOWEST_HEALTH_PREFERENCE_RATIO = 0.6f;
constexpr float MIN_AIM_DISTANCE = 0.00001f;
// As an angle this is 2 * acos(0.999999), about 0.16 degrees; anything closer counts as fully
// aligned.
constexpr float SAME_ROTATION_DOT = 0.999999f;
constexpr float RAD_TO_DEG = 57.29578f;

// The angle in degrees between two rotations, with the aim's own tolerance for "the same".
float AngleBetween(engine::Quaternion a, engine::Quaternion b) {
    // A quaternion and its negative describe the same rotation, so abs drops the sign and yields
    // the shorter angle. The min keeps rounding from pushing the value above 1, where acos returns
    // NaN. Two rotations 90 degrees apart have a dot of about 0.707, and 2 * acos(0.707) gives the
    // 90 back.
    const float c = std::min(1.0f, std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w));
    return c > SAME_ROTATION_DOT ? 0.0f : 2.0f * std::acos(c) * RAD_TO_DEG;
}

}  // namespace

void PlayerAttackHandler::ReadEditorData(const engine::ComponentReader& reader) {
    reader.Link("_weapon", _weapon);
    reader.Link("_animator", _animator);
    reader.Link("_agent", _agent, true);
    reader.Link("_targetIndicator", _targetIndicator);
}

void PlayerAttackHandler::Initialize() {
    _playerSystem = ServiceLocator::Resolve<PlayerSystem>();
    _playerSettings = ServiceLocator::Resolve<PlayerSettings>();
}

void PlayerAttackHandler::Reinitialize() {
    // A fresh source is needed for each level because StopActions cancels the old one. It must
    // exist before the two coroutines start, since each takes its token from it at once.
    _CancellationTokenSource = engine::CancellationTokenSource{};
    SelectTarget(nullptr);
    // Set before the coroutines start: both loops test this flag first and would end immediately
    // if it were still false.
    _isActive = true;
    // Copied once per level, unlike the damage, bullet and attack-rate values, which are read from
    // the properties again for each shot.
    _attackRange = _playerSystem->Properties->AttackRange;
    TargetSelectionWithOverlapTimer();
    ShootTarget();
}

void PlayerAttackHandler::StopActions() {
    // A level end always follows a level start; without one there is nothing to cancel.
    if (_CancellationTokenSource) _CancellationTokenSource->Cancel();
    _isActive = false;
}

void PlayerAttackHandler::Update() {
    if (!_isActive) return;
    AdjustTargetIndicator();
    LookTarget();
}

void PlayerAttackHandler::OnDestroy() {
    // The coroutines use members of this object, so their timed waits are cancelled before it goes
    // away.
    if (_CancellationTokenSource) _CancellationTokenSource->Cancel();
}

engine::FireAndForget PlayerAttackHandler::TargetSelectionWithOverlapTimer() {
    const engine::CancellationToken token = _CancellationTokenSource->Token();
    while (_isActive) {
        // The wait comes before the scan, so the first target of a level is picked half a second
        // after the start.
        co_await engine::Delay(_overlapCheckRate, token);
        // Switched off, the handler picks no target until the next level starts it again.
        if (!IsActiveAndEnabled()) co_return;
        RecalculateMostSuitableTarget();
    }
}

engine::FireAndForget PlayerAttackHandler::ShootTarget() {
    const engine::CancellationToken token = _CancellationTokenSource->Token();
    // The one-frame waits are not cancellable; this keeps them from resuming into a freed handler.
    const std::shared_ptr<const bool> alive = AliveFlag();
    while (*alive && _isActive && IsActiveAndEnabled()) {
        if (_currentTarget && _currentTarget->IsAlive()) {
            // The ratio is 1 when fully aligned and drops as the remaining turn grows, so a value
            // at or below the threshold means keep turning and look again next frame.
            if (_aimingProgressRatio <= _playerSettings->AimingProgressShootingThreshold) {
                co_await engine::NextFrame();
            } else {
                const PlayerProperties& properties = *_playerSystem->Properties;
                _weapon->Shoot(properties.Damage, properties.BulletSpeed, properties.BulletNumberPerShot);
                // The value is used as the pause between shots: 0.25 allows about four shots per
                // second, and a larger number means slower fire.
                co_await engine::Delay(properties.AttackRateInSeconds, token);
            }
        } else {
            co_await engine::NextFrame();
        }
    }
}

void PlayerAttackHandler::RecalculateMostSuitableTarget() {
    // The loop below walks the whole array, not just the first count entries, so leftovers from
    // the previous scan must be cleared. The array also caps a scan at five colliders.
    _overlapResults.fill(nullptr);
    _tempClosestEnemy = nullptr;
    _tempLowestHealthEnemy = nullptr;

    const engine::Vector3 center = GetTransform().Position();
    const int count = engine::Physics::OverlapSphereNonAlloc(center, _attackRange, _overlapResults, ENEMY_LAYER_MASK);
    if (count < 1) {
        SelectTarget(nullptr);
        return;
    }

    float closestSqrDistance = std::numeric_limits<float>::max();
    float lowestHealth = std::numeric_limits<float>::max();
    const float sqrRange = _attackRange * _attackRange;
    // Both candidates are found in one pass. The strict comparisons keep the first one found on a
    // tie, and the first collider within range sets both, so they are either both null or both
    // set.
    for (engine::Collider* collider : _overlapResults) {
        if (!collider) continue;
        const float sqrDistance = engine::Math::SqrMagnitude(collider->GetTransform().Position() - center);
        // A shape may reach into the sphere while its object stands outside it.
        if (sqrDistance > sqrRange) continue;
        Enemy* enemy = collider->GetComponent<Enemy>();
        if (sqrDistance < closestSqrDistance) {
            _tempClosestEnemy = enemy;
            closestSqrDistance = sqrDistance;
        }
        if (!enemy)
            throw std::logic_error("The object " + collider->GetGameObject().Name() +
                                   " lies on the enemy layer without an Enemy component.");
        const auto health = static_cast<float>(enemy->Health());
        if (health < lowestHealth) {
            _tempLowestHealthEnemy = enemy;
            lowestHealth = health;
        }
    }

    // Equal pointers cover two cases: one enemy is both closest and weakest, or every collider was
    // skipped for distance and both are null, which releases the target.
    if (_tempClosestEnemy == _tempLowestHealthEnemy) {
        SelectTarget(_tempClosestEnemy);
        return;
    }
    // With the closest enemy at 4 units and the weakest at 5, 16 / 25 = 0.64 is above 0.6 and the
    // weakest is chosen. At 6 units, 16 / 36 = 0.44 and the closest wins. The weakest may
    // therefore stand up to about 1.29 times as far away.
    const float lowestHealthSqrDistance = engine::Math::SqrMagnitude(_tempLowestHealthEnemy->Position() - center);
    SelectTarget(closestSqrDistance / lowestHealthSqrDistance > LOWEST_HEALTH_PREFERENCE_RATIO ? _tempLowestHealthEnemy
                                                                                                : _tempClosestEnemy);
}

void PlayerAttackHandler::SelectTarget(Enemy* target) {
    // The event, animator and indicator are touched just on a change, so a scan that confirms the
    // same enemy stays silent. Going straight from one enemy to another counts as a change and
    // reports true again.
    if (target != _currentTarget) {
        const bool locked = target != nullptr;
        Events::Player::OnLockedTarget.Raise(locked);
        _animator->SetAim(locked);
        _targetIndicator->GetGameObject().SetActive(locked);
    }
    _currentTarget = target;
}

void PlayerAttackHandler::AdjustTargetIndicator() {
    if (_currentTarget) _targetIndicator->SetPosition(_currentTarget->Position());
}

void PlayerAttackHandler::LookTarget() {
    if (!_currentTarget) return;
    const engine::Vector3 toTarget = _currentTarget->Position() - _playerSystem->Position();
    const float distance = engine::Math::Magnitude(toTarget);
    // Dividing by a distance near zero would blow up the direction, so a target at the player's
    // own position gives the zero vector instead.
    const engine::Vector3 direction = distance > MIN_AIM_DISTANCE ? toTarget / distance : engine::Vectors::Zero;
    const engine::Quaternion look = engine::Math::LookRotation(direction, engine::Vectors::Up);
    const engine::Quaternion offset = engine::Math::AngleAxis(_playerSettings->AimOffset, engine::Vectors::Up);
    const engine::Quaternion rotation = _playerSystem->Rotation();
    // The product in brackets turns by AimOffset about the player's own up axis instead of the
    // world's. While the player stands upright the two axes agree, and it equals the plain offset.
    _targetRotation = look * (rotation * offset * engine::Math::Inverse(rotation));

    const float angle = AngleBetween(rotation, _targetRotation);
    // The ratio is 1 minus the share of the remaining turn made this frame. With an angle of 90, a
    // speed of 1 and a frame of 0.02 s it is 1 - 0.18 = 0.82, so Slerp covers 18 percent, about 16
    // degrees. The turn slows as the angle shrinks, and a longer frame gives a lower ratio for the
    // same angle.
    _aimingProgressRatio = ((angle * _playerSettings->LookNewTargetSpeed) * -0.1f) * engine::Time::DeltaTime() + 1.0f;
    _playerSystem->SetRotation(engine::Math::Slerp(rotation, _targetRotation, 1.0f - _aimingProgressRatio));
}
