/*
 * Turns the agent's velocity into two animator floats, each moved a step per frame towards a fresh
 * target instead of being set outright. ReadEditorData has to link the agent and the animator
 * before the first Update, since neither pointer is tested. Initialize supplies the scale for the
 * speed; the direction needs none.
 */
#include "GameElements/Character/Animators/CharacterAnimatorController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/navigation/steering/NavMeshAgent.h"
#include "engine/time/Time.h"

namespace {

// At or below this speed the agent counts as standing; dividing by a magnitude of zero would put a
// NaN into the smoothed direction.
constexpr float MIN_DIRECTION_SPEED = 0.00001f;

// The linear step of one frame towards the target; a long frame lands on it.
float SmoothTowards(float current, float target, float power) {
    // With a power of 3 and a frame of 0.02 s, t is 0.06 and 6% of the gap closes; a frame of 0.5
    // s gives 1.5, and the clamp to 1 keeps the value from overshooting.
    const float t = std::clamp(power * engine::Time::DeltaTime(), 0.0f, 1.0f);
    return current + (target - current) * t;
}

}  // namespace

CharacterAnimatorController::CharacterAnimatorController()
    : MOVE_DIRECTION_PARAM(engine::Animator::StringToHash("Direction")),
      MOVE_SPEED_PARAM(engine::Animator::StringToHash("MoveSpeed")),
      DEAD_PARAM(engine::Animator::StringToHash("IsDead")),
      IS_AIMING_PARAM(engine::Animator::StringToHash("IsAiming")) {}

void CharacterAnimatorController::Initialize(float maxMoveSpeed) {
    _animator->Rebind();
    _maxMoveSpeed = maxMoveSpeed;
}

void CharacterAnimatorController::SetDead(bool s) { _animator->SetBool(DEAD_PARAM, s); }

void CharacterAnimatorController::SetAim(bool s) { _animator->SetFloat(IS_AIMING_PARAM, s ? 1.0f : 0.0f); }

void CharacterAnimatorController::Update() {
    SetMovementSpeed();
    SetDirection();
}

void CharacterAnimatorController::PrefetchUpdate() const {
    engine::Prefetch(_animator, 0, 3);
    engine::Prefetch(_agent, 0, 4);
}

void CharacterAnimatorController::SetMovementSpeed() {
    // At 2 units per second and a maximum of 4 the target is 0.5. Nothing caps it, so an agent
    // faster than the maximum gives more than 1.
    const float speed = engine::Math::Magnitude(_agent->Velocity());
    // Before Initialize there is no scale; a zero target keeps the smoothed value finite,
    // since a NaN would never leave it.
    _targetMovementSpeed = _maxMoveSpeed > 0.0f ? speed / _maxMoveSpeed : 0.0f;
    _currentMovementSpeed = SmoothTowards(_currentMovementSpeed, _targetMovementSpeed, _speedSmoothingPower);
    _animator->SetFloat(MOVE_SPEED_PARAM, _currentMovementSpeed);
}

void CharacterAnimatorController::SetDirection() {
    const engine::Vector3 forward = GetTransform().Forward();
    const engine::Vector3 velocity = _agent->Velocity();
    const float magnitude = engine::Math::Magnitude(velocity);
    const engine::Vector3 motion = magnitude > MIN_DIRECTION_SPEED ? velocity / magnitude : engine::Vectors::Zero;
    // Near 1 when walking ahead, near -1 when backing away, and 0 both for a pure sidestep and for
    // standing still.
    _targetDirection = engine::Math::Dot(forward, motion);
    _currentDirection = SmoothTowards(_currentDirection, _targetDirection, _walkDirectionSmoothingPower);
    _animator->SetFloat(MOVE_DIRECTION_PARAM, _currentDirection);
}

void CharacterAnimatorController::ReadEditorData(const engine::ComponentReader& reader) {
    reader.Value("_speedSmoothingPower", _speedSmoothingPower);
    reader.Value("_walkDirectionSmoothingPower", _walkDirectionSmoothingPower);
    reader.Link("_agent", _agent);
    reader.Link("_animator", _animator);
}
