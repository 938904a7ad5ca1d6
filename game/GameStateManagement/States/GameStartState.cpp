/*
 * Announces the game start, then keeps the save's level-in-progress flag until a panel button
 * sends it on to level loading.
 */
#include "GameStateManagement/States/GameStartState.h"

#include "GameStateManagement/GameStateManager.h"
#include "Services/SaveSystem.h"
#include "Utilities/Events.h"

void GameStartState::OnEnter(const StateParameters& /*parameters*/) {
    Events::UI::OnPanelActionButtonClick.Subscribe<&GameStartState::OnPanelActionButtonClick>(this);
    Events::GameStates::OnGameStarted.Raise();
    // The save data exist only once the save system's handler has run.
    _continueLevel = _saveSystem->Data()->CurrentLevelProgress.IsCurrentLevelStarted;
}

void GameStartState::OnExit() {
    Events::UI::OnPanelActionButtonClick.Unsubscribe<&GameStartState::OnPanelActionButtonClick>(this);
}

void GameStartState::OnPanelActionButtonClick(UIPanelType /*panelType*/) {
    // The flag travels as the first parameter and must stay a bool: the loading state casts it to
    // exactly that type.
    _gameStateManager->ChangeState(GameState::LevelLoading, {_continueLevel});
}
