#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace engine {

class InputAction;
class InputControl;

// The controls and actions of one engine. Controls are made on first use of their path
// (paths compare without regard to case); enabled actions are updated at the frame's
// background-work step, so every component of a frame sees the same phase and value.
class InputSystem final : public EngineSystem {
public:
    InputSystem() = default;
    ~InputSystem() override;

    // The input system of the running engine.
    static InputSystem& Current();

    InputControl& Control(std::string_view path);
    InputControl* FindControl(std::string_view path) const;
    // Drives a control as a device would: tests and headless runs steer with it.
    void SetControlValue(std::string_view path, Vector2 value);

    // A named action owned by the system; a second call with the same name rebinds that action.
    InputAction& AddAction(const std::string& name, const std::string& controlPath);
    InputAction* FindAction(std::string_view name) const;

    // Brings every enabled action up to date with its control.
    void Update();

    void ApplyBackgroundWork() override { Update(); }
    void Shutdown() override { DetachActions(); }

private:
    friend class InputAction;

    void Register(InputAction& action);
    void Unregister(InputAction& action);
    void DetachActions();

    std::vector<std::unique_ptr<InputControl>> _controls;
    std::vector<std::unique_ptr<InputAction>> _ownedActions;
    std::vector<InputAction*> _enabledActions;
    bool _updating = false;
    bool _hasGaps = false;  // actions disabled during an update leave empty slots until it ends
};

}  // namespace engine
