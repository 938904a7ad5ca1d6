#pragma once

#include "engine/core/Component.h"
#include "engine/input/InputActionReference.h"
#include "engine/math/Math.h"

namespace engine {
class ComponentReader;
class InputAction;
class NavMeshAgent;
}  // namespace engine
class PlayerSystem;

// Steers the player with the on-screen stick: while active, the stick's value becomes the
// agent's velocity on the ground plane. While a target is locked the agent does not turn the
// player, so that the aim alone decides its facing.
class MovementController final : public engine::Component {
public:
    // Switches the per-frame steering on or off.
    void Activate(bool s);
    bool IsActive() const { return _isActive; }

    // "_movementInputActionRef" (the name of an action of the input system) and "_agent" (an
    // object path), both required.
    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Move(engine::Vector2 input);
    void ActivateAgentRotation(bool s);
    void SetNewSpeed();

    engine::InputActionReference _movementInputActionRef;
    engine::NavMeshAgent* _agent = nullptr;
    PlayerSystem* _playerSystem = nullptr;
    engine::InputAction* _inputAction = nullptr;
    bool _isActive = false;
    float _angularSpeed = 0.0f;  // as the scene set it; restored whenever no target is locked
};
