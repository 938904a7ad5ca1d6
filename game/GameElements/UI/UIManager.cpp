/*
 * Maps the saved progress and the level result to one panel and keeps it in _currentPanel until
 * another is opened. Game start and level end choose the type, OpenPanel shows and fills the
 * panel, and a click event from any panel leads to ClosePanel, which brings the HUD back. Awake
 * supplies the save system and settings that these handlers read.
 */
#include "GameElements/UI/UIManager.h"

#include <stdexcept>
#include <string>

#include "Data/SaveData.h"
#include "GameElements/UI/GameHud.h"
#include "GameElements/UI/UIPanel.h"
#include "Manager/AdManager.h"
#include "Services/SaveSystem.h"
#include "Settings/LevelSettings.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"

namespace {
// Registration and the delayed Invoke both use this constant, because the method is found by its
// name and the two must match.
constexpr const char* SHOW_ADS_METHOD = "ShowAds";
constexpr float SHOW_ADS_DELAY_IN_SECONDS = 1.0f;
}  // namespace

UIManager::UIManager() { RegisterMethod(SHOW_ADS_METHOD, [this] { ShowAds(); }); }

void UIManager::ReadEditorData(const engine::ComponentReader& reader) {
    reader.Link("_gameHud", _gameHud);
    reader.Link("FirstStartPanel", FirstStartPanel);
    reader.Link("StartWithNextLevelPanel", StartWithNextLevelPanel);
    reader.Link("WonPanel", WonPanel);
    reader.Link("DeadPanel", DeadPanel);
    reader.Link("ContinuePanel", ContinuePanel);
    reader.Link("RestartGamePanel", RestartGamePanel);
}

void UIManager::Awake() {
    _saveSystem = ServiceLocator::Resolve<SaveSystem>();
    _levelSettings = ServiceLocator::Resolve<LevelSettings>();
}

void UIManager::OnEnable() {
    Events::GameStates::OnGameStarted.Subscribe<&UIManager::OnGameStarted>(this);
    Events::GameStates::OnLevelEnd.Subscribe<&UIManager::OnLevelEnd>(this);
    Events::UI::OnPanelActionButtonClick.Subscribe<&UIManager::ClosePanel>(this);
}

// Removes exactly what OnEnable added, so a disabled manager reacts neither to game events nor to
// panel clicks.
void UIManager::OnDisable() {
    Events::GameStates::OnGameStarted.Unsubscribe<&UIManager::OnGameStarted>(this);
    Events::GameStates::OnLevelEnd.Unsubscribe<&UIManager::OnLevelEnd>(this);
    Events::UI::OnPanelActionButtonClick.Unsubscribe<&UIManager::ClosePanel>(this);
}

void UIManager::OnGameStarted() {
    const LevelProgressData& progress = _saveSystem->Data()->CurrentLevelProgress;
    // The started flag is tested first and outranks the number: level 4 already started opens
    // Continue, level 4 not yet started opens StartWithNextLevel, and level 1 not yet started
    // opens FirstStart.
    if (progress.IsCurrentLevelStarted)
        OpenPanel(UIPanelType::Continue);
    else if (progress.LevelNumber != 1)
        OpenPanel(UIPanelType::StartWithNextLevel);
    else
        OpenPanel(UIPanelType::FirstStart);
}

// Runs after the save system's handler: the level number has moved on (or back to 1 after
// the last level) and the previous-level record holds what the result panel shows.
engine::FireAndForget UIManager::OnLevelEnd(bool success) {
    SaveData* data = _saveSystem->Data();
    engine::Log::Info("LEVEL END");
    // Just a loss waits; a win skips this block and opens its panel at once. The data pointer
    // taken above is read in the winning branch alone, so it is not used across the wait.
    if (!success) {
        // Switched off or gone by the end of the delay, the manager shows nothing.
        const engine::Ref<UIManager> self{this};
        co_await engine::Delay(static_cast<float>(_levelSettings->PopupDelayAfterDie));
        if (!self || !self->IsActiveAndEnabled()) co_return;
    }
    engine::Log::Info(success ? "True" : "False");
    // For example, winning level 3 leaves 4 as the current number and opens Won, while a 1 after a
    // win can only mean the sequence has wrapped round.
    if (!success)
        OpenPanel(UIPanelType::Dead);
    else
        OpenPanel(data->CurrentLevelProgress.LevelNumber == 1 ? UIPanelType::RestartGame : UIPanelType::Won);
}

void UIManager::OpenPanel(UIPanelType type) {
    // The previous panel is not hidden here, and its pointer is overwritten, so it has to be
    // closed through ClosePanel before another one opens.
    _currentPanel = PanelOf(type);
    // These three types follow a played level; the panels shown at game start request no ad.
    if (type == UIPanelType::Won || type == UIPanelType::Dead || type == UIPanelType::RestartGame)
        Invoke(SHOW_ADS_METHOD, SHOW_ADS_DELAY_IN_SECONDS);
    _currentPanel->GetGameObject().SetActive(true);
    _currentPanel->Initialize(_saveSystem->Data());
}

void UIManager::ShowAds() {
    // Without an ad manager in the game, the request is dropped quietly.
    if (AdManager* adManager = Singleton<AdManager>::Instance()) adManager->ShowAdInterstitial();
}

// Any panel's button closes the one open; the type does not matter.
void UIManager::ClosePanel(UIPanelType /*panelType*/) {
    // Null until the first panel has been opened. The pointer is kept after hiding, so a repeated
    // click just hides the same panel again.
    if (_currentPanel) _currentPanel->GetGameObject().SetActive(false);
    _gameHud->SetActive(true);
}

UIPanel* UIManager::PanelOf(UIPanelType type) const {
    // With no default label, a compiler can warn when a new panel type lacks its case. The throw
    // below handles values outside the listed ones, such as a bad cast.
    switch (type) {
        case UIPanelType::FirstStart: return FirstStartPanel;
        case UIPanelType::StartWithNextLevel: return StartWithNextLevelPanel;
        case UIPanelType::Won: return WonPanel;
        case UIPanelType::Dead: return DeadPanel;
        case UIPanelType::Continue: return ContinuePanel;
        case UIPanelType::RestartGame: return RestartGamePanel;
    }
    throw std::invalid_argument("No panel of type " + std::to_string(static_cast<int>(type)) + ".");
}
