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
    // A level that cannot be set up (its asset missing or damaged) leaves the flow here for good.
    try {
        co_await _levelSystem->StartLevel(continueLevel);
        Events::GameStates::OnLevelStarted.Raise();
    } catch (const engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        _gameStateManager->Halt(error);
        co_return;
    }
    _gameStateManager->ChangeState(GameState::LevelPlaying);
}
