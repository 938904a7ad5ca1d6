#include "GameStateManagement/States/LevelEndState.h"

#include <any>

#include "GameElements/Level/LevelSystem.h"
#include "GameStateManagement/GameStateManager.h"
#include "Utilities/Events.h"

void LevelEndState::OnEnter(const StateParameters& parameters) {
    Events::UI::OnPanelActionButtonClick.Subscribe<&LevelEndState::StartLevel>(this);
    // No default: a missing or non-bool flag is an error before the level is cleared.
    const bool won = std::any_cast<bool>(parameters.at(0));
    _levelSystem->ClearLevel();
    Events::GameStates::OnLevelEnd.Raise(won);
}

void LevelEndState::OnExit() { Events::UI::OnPanelActionButtonClick.Unsubscribe<&LevelEndState::StartLevel>(this); }

void LevelEndState::StartLevel(UIPanelType /*panelType*/) { _gameStateManager->ChangeState(GameState::LevelLoading); }
