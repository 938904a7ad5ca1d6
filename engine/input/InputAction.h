#pragma once

#include <string>
#include <type_traits>

#include "engine/core/Signal.h"
#include "engine/input/InputActionPhase.h"
#include "engine/math/Math.h"

namespace engine {

class InputControl;
class InputSystem;

// A two-dimensional value action bound to one control path. While enabled, the input system
// updates it once per frame, before the components' updates, from its control's value:
//   at rest -> moved:   Started, then Performed (the phase reads Performed);
//   moved -> changed:   Performed;
//   moved -> at rest:   Canceled for that frame, Waiting from the next one.
// A disabled action reads Disabled and a zero value.
class InputAction {
public:
    InputAction(std::string name, std::string controlPath);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return _name; }
    const std::string& ControlPath() const { return _controlPath; }
    // Rebinds; an enabled action starts over from Waiting on the new control.
    void SetControlPath(std::string controlPath);

    // Enabling needs a running engine: the action joins that engine's input system.
    void Enable();
    // An action in progress is cancelled (OnCanceled) as it is disabled.
    void Disable();
    bool Enabled() const { return _enabled; }

    InputActionPhase Phase() const { return _phase; }
    bool InProgress() const { return _phase == InputActionPhase::Started || _phase == InputActionPhase::Performed; }

    // The value as of the last update; zero unless the action is in progress.
    template <typename T>
    T ReadValue() const {
        static_assert(std::is_same_v<T, Vector2>, "the action holds a two-dimensional value");
        return _value;
    }

    Signal<const InputAction&>& OnStarted() { return _onStarted; }
    Signal<const InputAction&>& OnPerformed() { return _onPerformed; }
    Signal<const InputAction&>& OnCanceled() { return _onCanceled; }

private:
    friend class InputSystem;

    void Update();
    void Detach();  // the input system ends before the action

    std::string _name;
    std::string _controlPath;
    InputSystem* _system = nullptr;
    InputControl* _control = nullptr;
    InputActionPhase _phase = InputActionPhase::Disabled;
    Vector2 _value{0.0f};
    bool _enabled = false;
    Signal<const InputAction&> _onStarted;
    Signal<const InputAction&> _onPerformed;
    Signal<const InputAction&> _onCanceled;
};

}  // namespace engine
