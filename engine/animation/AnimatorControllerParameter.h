#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

// The name used in controller assets and in warnings: "float", "int", "bool", "trigger".
std::string_view ToString(AnimatorControllerParameterType type);

// One parameter a controller declares, with the value an animator starts from and rebinds to.
struct AnimatorControllerParameter {
    std::string Name;
    AnimatorControllerParameterType Type = AnimatorControllerParameterType::Float;
    float DefaultFloat = 0.0f;
    int DefaultInt = 0;
    bool DefaultBool = false;  // also a trigger's state; a trigger always starts reset
};

}  // namespace engine
