/*
 * Maps each game state to its name.
 */
#include "Data/GameState.h"

std::string_view EnumName(GameState state) {
    switch (state) {
        case GameState::GameStart: return "GameStart";
        case GameState::LevelLoading: return "LevelLoading";
        case GameState::LevelPlaying: return "LevelPlaying";
        case GameState::LevelEnd: return "LevelEnd";
    }
    // Reached only by a number cast to the enum that matches no member.
    return {};
}
