#pragma once

#include <cstdint>
#include <string_view>

// The states of the enemy's state machine.
enum class EnemyState : std::int32_t { Start = 0 };

std::string_view EnumName(EnemyState state);
