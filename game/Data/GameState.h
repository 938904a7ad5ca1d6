/*
 * Numbers the game states from 0 to 3 and declares their name lookup.
 */
#pragma once

#include <cstdint>
#include <string_view>

enum class GameState : std::int32_t { GameStart = 0, LevelLoading = 1, LevelPlaying = 2, LevelEnd = 3 };

std::string_view EnumName(GameState state);
