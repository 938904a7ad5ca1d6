#pragma once

#include "GameStateManagement/States/GameStateBase.h"
#include "Utilities/UIPanelType.h"

// Entered once per run: announces the game start and waits for a panel's button.
class GameStartState final : public GameStateBase {
public:
    void OnEnter(const StateParameters& parameters) override;
    void OnExit() override;

private:
    void OnPanelActionButtonClick(UIPanelType panelType);

    bool _continueLevel = false;
};
