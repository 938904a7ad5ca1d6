#pragma once

#include "GameElements/UI/UIPanelType.h"
#include "GameStateManagement/States/GameStateBase.h"

// Clears the level, announces its result and waits for a panel's button.
class LevelEndState final : public GameStateBase {
public:
    void OnEnter(const StateParameters& parameters) override;
    void OnExit() override;

private:
    void StartLevel(UIPanelType panelType);
};
