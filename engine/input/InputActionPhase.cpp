/*
 * Gives each input phase its name as text; a value outside the enumerators yields an empty view,
 * which EnumToString prints as a number.
 */
#include "engine/input/InputActionPhase.h"

namespace engine {

std::string_view EnumName(InputActionPhase value) {
    switch (value) {
        case InputActionPhase::Disabled: return "Disabled";
        case InputActionPhase::Waiting: return "Waiting";
        case InputActionPhase::Started: return "Started";
        case InputActionPhase::Performed: return "Performed";
        case InputActionPhase::Canceled: return "Canceled";
    }
    return {};
}

}  // namespace engine
