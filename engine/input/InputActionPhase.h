/*
 * Defines the phases an input action moves through, with fixed numeric values, and their name
 * lookup.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

enum class InputActionPhase : std::int32_t { Disabled = 0, Waiting = 1, Started = 2, Performed = 3, Canceled = 4 };

std::string_view EnumName(InputActionPhase value);

}  // namespace engine
