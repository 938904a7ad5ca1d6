/*
 * Turns the movement input into a velocity for the navigation agent. Awake resolves the action and
 * requires an agent; while active, Update then reads the action's phase each frame and passes its
 * vector to Move. Events adjust the agent separately: a target lock suspends or restores its
 * turning, and a level start sets its speed from the player's properties.
 */
#include "GameElements/Character/Player/MovementController.h"

#include <stdexcept>

#include "GameElements/Character/Player/PlayerSystem.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/SceneAssembler.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionPhase.h"
#include "engine/navigation/steering/NavMeshAgent.h"

void MovementController::Activate(bool s) { _isActive = s; }

void MovementController::Awake() {
    _inputAction = _movementInputActionRef.Action();
    if (!_inputAction)
        throw std::logic_error("NullReferenceException: MovementController finds no input action '" +
                               _movementInputActionRef.ActionName() + "'.");
    if (!_agent) throw std::logic_error("NullReferenceException: MovementController has no navigation agent.");
    // Stored before a target lock can set it to zero; ActivateAgentRotation restores this value on
    // release.
    _angularSpeed = _agent->AngularSpeed();
    _playerSystem = ServiceLocator::Resolve<PlayerSystem>();
}

void MovementController::OnEnable() {
    Events::Player::OnLockedTarget.Subscribe<&MovementController::ActivateAgentRotation>(this);
    Events::GameStates::OnLevelStarted.Subscribe<&MovementController::SetNewSpeed>(this);
}

void MovementController::OnDisable() {
    Events::Player::OnLockedTarget.Unsubscribe<&MovementController::ActivateAgentRotation>(this);
    Events::GameStates::OnLevelStarted.Unsubscribe<&MovementController::SetNewSpeed>(this);
}

void MovementController::Update() {
    if (!_isActive) return;
    switch (_inputAction->Phase()) {
        case engine::InputActionPhase::Started:
        case engine::InputActionPhase::Performed:
            Move(_inputAction->ReadValue<engine::Vector2>());
            break;
        // The release needs its own zero velocity, because the phases below leave the agent's
        // velocity alone.
        case engine::InputActionPhase::Canceled:
            Move(engine::Vector2{0.0f});
            break;
        case engine::InputActionPhase::Waiting:
        case engine::InputActionPhase::Disabled:
            break;  // the agent keeps developing its velocity on its own
    }
}

void MovementController::Move(engine::Vector2 input) {
    // Read on each call, so a speed set at level start applies at once. At speed 5, input (0.6,
    // 0.8) becomes (3, 0, 4): the input's y drives world z.
    const float speed = _agent->Speed();
    _agent->SetVelocity(engine::Vector3{input.x * speed, 0.0f, input.y * speed});
}

// True means a target is locked, so the agent's own turning is switched off, not on.
void MovementController::ActivateAgentRotation(bool s) { _agent->SetAngularSpeed(s ? 0.0f : _angularSpeed); }

void MovementController::SetNewSpeed() { _agent->SetSpeed(_playerSystem->Properties->Speed); }

void MovementController::ReadEditorData(const engine::ComponentReader& reader) {
    _movementInputActionRef =
        engine::InputActionReference{reader.Fields().Required<std::string>("_movementInputActionRef")};
    reader.Link("_agent", _agent);
}
