#include "GameStateManagement/States/LevelLoadingState.h"

#include <any>

#include "GameElements/Level/LevelSystem.h"
#include "GameStateManagement/GameStateManager.h"
#include "Utilities/Events.h"

void LevelLoadingState::OnEnter(const StateParameters& parameters) {
    const bool continueLevel = !parameters.empty() && std::any_cast<bool>(parameters[0]);
    LoadLevel(continueLevel);
}

engine::FireAndForget LevelLoadingState::LoadLevel(bool continueLevel) {
    co_await _levelSystem->StartLevel(continueLevel);
    Events::GameStates::OnLevelStarted.Raise();
    _gameStateManager->ChangeState(GameState::LevelPlaying);
}
