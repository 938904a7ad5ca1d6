#pragma once

#include "GameElements/UI/UIPanelType.h"
#include "GameStateManagement/States/GameStateBase.h"

// Entered once per run: announces the game start and waits for a panel's button.
class GameStartState final : public GameStateBase {
public:
    void OnEnter(const StateParameters& parameters) override;
    void OnExit() override;

private:
    void OnPanelActionButtonClick(UIPanelType panelType);

    bool _continueLevel = false;
};
