/*
 * Gives each kind its asset spelling; the asset reader matches against these strings, so changing
 * one changes which assets load.
 */
#include "engine/animation/AnimatorControllerParameter.h"

namespace engine {

std::string_view ToString(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "int";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    // Reached just for a value outside the enum.
    return {};
}

}  // namespace engine
