#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
class ComponentReader;
class NavMeshAgent;
}  // namespace engine

// Feeds a character's animator: every frame the agent's velocity becomes a smoothed speed
// ("MoveSpeed") and a smoothed facing cosine ("Direction"); on request the dead and aiming
// flags. The enemy's driver derives from it.
class CharacterAnimatorController : public engine::Component {
public:
    CharacterAnimatorController();

    // Rebinds the animator, then takes the speed that maps to "MoveSpeed" 1. The smoothed
    // values carry on from where they were.
    void Initialize(float maxMoveSpeed);
    void SetDead(bool s);
    // "IsAiming" is a float parameter: 1 while aiming, 0 otherwise.
    void SetAim(bool s);

    void ReadEditorData(const engine::ComponentReader& reader);

private:
    const int MOVE_DIRECTION_PARAM;

protected:
    const int MOVE_SPEED_PARAM;
    const int DEAD_PARAM;
    const int IS_AIMING_PARAM;

private:
    float _speedSmoothingPower = 3.0f;
    float _targetMovementSpeed = 0.0f;
    float _currentMovementSpeed = 0.0f;
    float _maxMoveSpeed = 0.0f;
    float _walkDirectionSmoothingPower = 7.0f;
    float _targetDirection = 0.0f;
    float _currentDirection = 0.0f;
    engine::NavMeshAgent* _agent = nullptr;

protected:
    engine::Animator* _animator = nullptr;

    // A subclass's set-up at creation.
    virtual void _Awake() {}
    void Update() final;
    void PrefetchUpdate() const final;

private:
    void Awake() final { _Awake(); }
    void SetMovementSpeed();
    void SetDirection();
};
