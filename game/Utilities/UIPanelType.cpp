/*
 * Gives each panel type the spelling of its enumerator; a value outside the enumeration falls past
 * the switch and yields an empty view.
 */
#include "Utilities/UIPanelType.h"

std::string_view EnumName(UIPanelType type) {
    switch (type) {
        case UIPanelType::FirstStart: return "FirstStart";
        case UIPanelType::StartWithNextLevel: return "StartWithNextLevel";
        case UIPanelType::Won: return "Won";
        case UIPanelType::Dead: return "Dead";
        case UIPanelType::Continue: return "Continue";
        case UIPanelType::RestartGame: return "RestartGame";
    }
    return {};
}
