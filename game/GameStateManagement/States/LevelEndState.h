#pragma once

#include "GameStateManagement/States/GameStateBase.h"
#include "Utilities/UIPanelType.h"

// Clears the level, announces its result and waits for a panel's button.
class LevelEndState final : public GameStateBase {
public:
    void OnEnter(const StateParameters& parameters) override;
    void OnExit() override;

private:
    void StartLevel(UIPanelType panelType);
};
