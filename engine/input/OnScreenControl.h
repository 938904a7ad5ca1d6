#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class InputControl;

// Base of the controls drawn on screen (sticks, buttons): publishes the values given to it on
// the control at its control path while enabled, and returns that control to its default
// value when disabled. A derived class keeps the path in its own field.
class OnScreenControl : public Component {
public:
    const std::string& ControlPath() const { return ControlPathInternal(); }
    // While enabled, the old control is returned to its default value before the switch.
    void SetControlPath(const std::string& path);

    // The control written to; none while disabled or without a path.
    InputControl* Control() const { return _control; }

protected:
    virtual const std::string& ControlPathInternal() const = 0;
    virtual void SetControlPathInternal(const std::string& path) = 0;

    void SendValueToControl(Vector2 value);
    void SendDefaultValueToControl();

    // Derived classes that add their own must call these.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();
    void Unbind();

    InputControl* _control = nullptr;
};

}  // namespace engine
