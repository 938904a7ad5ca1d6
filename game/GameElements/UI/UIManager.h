#pragma once

#include "Utilities/UIPanelType.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"

namespace engine {
class ComponentReader;
}
class GameHud;
class LevelSettings;
class SaveSystem;
class UIPanel;

// Chooses and opens the one panel shown between levels from the saved progress, hides it
// and shows the HUD when its button is pressed, and asks for an interstitial ad one second
// after a result panel opens. Everything runs from engine callbacks and events.
class UIManager : public engine::Component {
public:
    UIManager();

    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStarted();
    engine::FireAndForget OnLevelEnd(bool success);
    void OpenPanel(UIPanelType type);
    void ShowAds();
    void ClosePanel(UIPanelType panelType);
    UIPanel* PanelOf(UIPanelType type) const;

    GameHud* _gameHud = nullptr;
    LevelSettings* _levelSettings = nullptr;
    SaveSystem* _saveSystem = nullptr;
    UIPanel* _currentPanel = nullptr;

public:
    // The six panels, in the order of UIPanelType; set in the editor.
    UIPanel* FirstStartPanel = nullptr;
    UIPanel* StartWithNextLevelPanel = nullptr;
    UIPanel* WonPanel = nullptr;
    UIPanel* DeadPanel = nullptr;
    UIPanel* ContinuePanel = nullptr;
    UIPanel* RestartGamePanel = nullptr;
};
