/*
 * Fills one panel's texts from the save data and reports clicks on its button. The panel type,
 * read from the scene, decides which progress record is shown and is sent along with the click.
 * Initialize has to be called at each opening, because the texts are a snapshot and do not follow
 * later changes.
 */
#include "GameElements/UI/UIPanel.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "Data/SaveData.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "Utilities/EnumField.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/SceneAssembler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void UIPanel::ReadEditorData(const engine::ComponentReader& reader) {
    _panelType = RequiredEnum<UIPanelType>(reader.Fields(), "_panelType");
    reader.Link("_levelText", _levelText);
    reader.Link("_defeatedNumberText", _defeatedNumberText);
    reader.Link("_totalNumberText", _totalNumberText);
    reader.Link("_timeLeftText", _timeLeftText);
    reader.Link("_healthText", _healthText);
    reader.Link("_actionButton", _actionButton);
}

void UIPanel::OnEnable() { _actionButton->OnClick().Add<&UIPanel::ActionButtonClicked>(this); }

// Paired with OnEnable, so the button is connected just while the panel is enabled.
void UIPanel::OnDisable() { _actionButton->OnClick().Remove<&UIPanel::ActionButtonClicked>(this); }

void UIPanel::Initialize(SaveData* data) {
    _playerSystem = ServiceLocator::Resolve<PlayerSystem>();
    _data = data;
    // The result panels report the level just played, which the save has moved aside.
    _isInfoForPreviousLevel =
        _panelType == UIPanelType::Won || _panelType == UIPanelType::Dead || _panelType == UIPanelType::RestartGame;
    UpdateView();
}

void UIPanel::UpdateView() {
    // After level 3 is won, the previous record still says 3 while the current one says 4, so the
    // result panel reads "Level 3".
    const LevelProgressData& record =
        _isInfoForPreviousLevel ? _data->PreviousLevelProgress : _data->CurrentLevelProgress;
    const PlayerProperties* properties = _playerSystem->Properties;
    // Checked before the first text is set, so a failure leaves no half-updated panel.
    if (!properties) throw std::logic_error("PlayerSystem has no Properties to take the maximum health from.");
    _levelText->SetText(fmt::format("Level {0}", record.LevelNumber));
    _defeatedNumberText->SetText(std::to_string(record.DefeatedEnemiesNumber));
    _totalNumberText->SetText(std::to_string(_data->TotalDefeatedEnemiesNumber));
    // The two numbers have different sources: health comes from the chosen record, the maximum
    // from the player's present properties. A record with 40 and a maximum of 100 reads "40 /
    // 100".
    _healthText->SetText(fmt::format("{0} / {1}", record.CurrentHealth, properties->MaxHealth));
}

// The panel does not hide itself; it only announces the click, and UIManager closes it in
// response.
void UIPanel::ActionButtonClicked() { Events::UI::OnPanelActionButtonClick.Raise(_panelType); }
