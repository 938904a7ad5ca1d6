#pragma once

#include <string>

#include "engine/math/Math.h"

namespace engine {

// One two-dimensional control (a stick) addressed by its control path, e.g. "<Gamepad>/leftStick".
// Devices and on-screen controls write it; actions bound to its path read it.
class InputControl {
public:
    explicit InputControl(std::string path) : _path(std::move(path)) {}
    InputControl(const InputControl&) = delete;
    InputControl& operator=(const InputControl&) = delete;

    const std::string& Path() const { return _path; }

    Vector2 ReadValue() const { return _value; }
    void WriteValue(Vector2 value) { _value = value; }

    // The value of a control at rest.
    static constexpr Vector2 DefaultValue() { return Vector2{0.0f, 0.0f}; }
    bool IsActuated() const { return _value != DefaultValue(); }

private:
    std::string _path;
    Vector2 _value = DefaultValue();
};

}  // namespace engine
