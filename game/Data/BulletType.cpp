/*
 * Maps each bullet type to its name, other values to an empty view.
 */
#include "Data/BulletType.h"

std::string_view EnumName(BulletType value) {
    switch (value) {
        case BulletType::Default: return "Default";
        case BulletType::Shotgun: return "Shotgun";
    }
    return {};
}
