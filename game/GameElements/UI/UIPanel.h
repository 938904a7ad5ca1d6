#pragma once

#include "Utilities/UIPanelType.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class ComponentReader;
class Text;
}  // namespace engine
class PlayerSystem;
class SaveData;

// One full-screen start or result panel: the level, the enemies defeated in it and in all,
// the player's health, and an action button that moves the game on.
class UIPanel : public engine::Component {
public:
    // Sets the panel up for the live save record and fills its texts.
    void Initialize(SaveData* data);

    UIPanelType PanelType() const { return _panelType; }
    const engine::Text* LevelText() const { return _levelText; }
    const engine::Text* DefeatedNumberText() const { return _defeatedNumberText; }
    const engine::Text* TotalNumberText() const { return _totalNumberText; }
    const engine::Text* HealthText() const { return _healthText; }
    engine::Button* ActionButton() const { return _actionButton; }

    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateView();
    void ActionButtonClicked();

    UIPanelType _panelType = UIPanelType::FirstStart;
    engine::Text* _levelText = nullptr;
    engine::Text* _defeatedNumberText = nullptr;
    engine::Text* _totalNumberText = nullptr;
    engine::Text* _timeLeftText = nullptr;  // nothing writes it
    engine::Text* _healthText = nullptr;
    engine::Button* _actionButton = nullptr;
    PlayerSystem* _playerSystem = nullptr;
    SaveData* _data = nullptr;
    bool _isInfoForPreviousLevel = false;
};
