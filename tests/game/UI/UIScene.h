#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Data/Character/CharacterData.h"
#include "Data/SaveData.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "GameElements/UI/GameHud.h"
#include "GameElements/UI/UIManager.h"
#include "GameElements/UI/UIPanel.h"
#include "GameElements/UI/UIPanelType.h"
#include "Manager/AdManager.h"
#include "Services/SaveSystem.h"
#include "Settings/LevelSettings.h"
#include "Settings/SaveSettings.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Services/SaveFileFolder.h"

namespace UITest {

inline constexpr float DT = 1.0f / 60.0f;
inline constexpr int DEFAULT_MAX_HEALTH = 100;  // the properties the scene gives the player
inline constexpr int LEVEL_MAX_HEALTH = 150;    // the properties of the level being played

inline const std::vector<UIPanelType> ALL_PANEL_TYPES = {
    UIPanelType::FirstStart, UIPanelType::StartWithNextLevel, UIPanelType::Won,
    UIPanelType::Dead,       UIPanelType::Continue,           UIPanelType::RestartGame,
};

inline void RegisterComponents() {
    engine::RegisterEngineComponents();
    engine::SceneAssembler::RegisterComponent<UIManager>("UIManager");
    engine::SceneAssembler::RegisterComponent<UIPanel>("UIPanel");
    engine::SceneAssembler::RegisterComponent<GameHud>("GameHud");
}

inline engine::Json TextObject(const std::string& name) {
    return {{"name", name}, {"components", engine::Json::array({{{"type", "Text"}}})}};
}

// A panel object as the editor makes it, inactive, named after its type; its links start
// with `path`, the panel's path from the root of the tree (by default a child of the root).
inline engine::Json PanelObject(UIPanelType type, std::optional<std::string> path = std::nullopt) {
    const std::string name{EnumName(type)};
    if (!path) path = name + "/";
    return {
        {"name", name},
        {"active", false},
        {"components", engine::Json::array({{
                           {"type", "UIPanel"},
                           {"_panelType", name},
                           {"_levelText", *path + "Level"},
                           {"_defeatedNumberText", *path + "Defeated"},
                           {"_totalNumberText", *path + "Total"},
                           {"_timeLeftText", *path + "TimeLeft"},
                           {"_healthText", *path + "Health"},
                           {"_actionButton", *path + "Action"},
                       }})},
        {"children", engine::Json::array({TextObject("Level"), TextObject("Defeated"), TextObject("Total"),
                                          TextObject("TimeLeft"), TextObject("Health"),
                                          {{"name", "Action"},
                                           {"components", engine::Json::array({{{"type", "Button"}}})}}})},
    };
}

// The HUD object, inactive as the scene leaves it before the first panel closes; `path` is
// its path from the root of the tree ("" when it is the root).
inline engine::Json HudObject(const std::string& path = "Hud/") {
    return {
        {"name", "Hud"},
        {"active", false},
        {"components", engine::Json::array({{{"type", "GameHud"}, {"_countdownText", path + "Countdown"}}})},
        {"children", engine::Json::array({TextObject("Countdown")})},
    };
}

// The UI of the arena with what it resolves: settings, the player, the save system created
// before the scene is loaded (as the composition root does), and optionally the ad manager.
class UIScene {
public:
    explicit UIScene(bool withAdManager = true) {
        RegisterComponents();
        defaultProperties.MaxHealth = DEFAULT_MAX_HEALTH;
        levelProperties.MaxHealth = LEVEL_MAX_HEALTH;
        player = &scene.CreateGameObject("Player").AddComponent<PlayerSystem>();
        player->Properties = &defaultProperties;
        if (withAdManager) adManager = &scene.CreateGameObject("Ads").AddComponent<AdManager>();

        engine::Json panels = engine::Json::array();
        for (UIPanelType type : ALL_PANEL_TYPES) panels.push_back(PanelObject(type));
        engine::Json ui = {
            {"name", "UI"},
            {"components", engine::Json::array({{
                               {"type", "UIManager"},
                               {"_gameHud", "Hud"},
                               {"FirstStartPanel", "FirstStart"},
                               {"StartWithNextLevelPanel", "StartWithNextLevel"},
                               {"WonPanel", "Won"},
                               {"DeadPanel", "Dead"},
                               {"ContinuePanel", "Continue"},
                               {"RestartGamePanel", "RestartGame"},
                           }})},
            {"children", engine::Json::array({HudObject()})},
        };
        for (auto& panel : panels) ui["children"].push_back(panel);
        engine::GameObject& root = engine::SceneAssembler::BuildTree(scene, ui, "UI.json", nullptr);
        manager = root.GetComponent<UIManager>();
        hud = root.GetComponentsInChildren<GameHud>(true).front();
    }

    // The composition root's registrations, then the scene's creation and enabling.
    void Load() {
        ServiceLocator::Register<SaveSettings>(&saveSettings);
        ServiceLocator::Register<LevelSettings>(&levelSettings);
        ServiceLocator::Register<PlayerSystem>(player);
        saveSystem = std::make_unique<SaveSystem>();
        ServiceLocator::Register<SaveSystem>(saveSystem.get());
        scene.Load();
    }

    void StartGame(const std::optional<SaveData>& saved = std::nullopt) {
        if (saved) folder.Write(saved->ToJson().dump(4));
        Events::GameStates::OnGameStarted.Raise();
    }

    UIPanel* Panel(UIPanelType type) const {
        for (UIPanel* panel : manager->GetGameObject().GetComponentsInChildren<UIPanel>(true))
            if (panel->PanelType() == type) return panel;
        return nullptr;
    }

    // The panels whose objects are on.
    std::vector<UIPanelType> OpenPanels() const {
        std::vector<UIPanelType> open;
        for (UIPanel* panel : manager->GetGameObject().GetComponentsInChildren<UIPanel>(false))
            open.push_back(panel->PanelType());
        return open;
    }

    // Presses the button of the one open panel.
    bool PressOpenPanel() {
        const auto open = OpenPanels();
        return open.size() == 1 && Panel(open.front())->ActionButton()->Press();
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(DT);
    }
    void RunFor(float seconds) { RunFrames(static_cast<int>(std::lround(seconds / DT))); }

    int AdRequests() const { return adManager ? adManager->ShowAdInterstitialRequests() : 0; }

    SaveFileFolder folder;
    engine::LogCapture log;
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    SaveSettings saveSettings;
    LevelSettings levelSettings;
    PlayerProperties defaultProperties;
    PlayerProperties levelProperties;
    PlayerSystem* player = nullptr;
    AdManager* adManager = nullptr;
    UIManager* manager = nullptr;
    GameHud* hud = nullptr;
    std::unique_ptr<SaveSystem> saveSystem;
};

inline LevelProgressData Progress(int level, bool started, int defeated, int health) {
    LevelProgressData progress;
    progress.LevelNumber = level;
    progress.IsCurrentLevelStarted = started;
    progress.DefeatedEnemiesNumber = defeated;
    progress.CurrentHealth = health;
    return progress;
}

inline SaveData Record(LevelProgressData current, LevelProgressData previous, int total) {
    SaveData data;
    data.CurrentLevelProgress = current;
    data.PreviousLevelProgress = previous;
    data.TotalDefeatedEnemiesNumber = total;
    return data;
}

// What a panel shows, line by line.
struct PanelTexts {
    std::string Level;
    std::string Defeated;
    std::string Total;
    std::string Health;
    bool operator==(const PanelTexts&) const = default;
};

inline PanelTexts TextsOf(const UIPanel& panel) {
    return {panel.LevelText()->GetText(), panel.DefeatedNumberText()->GetText(), panel.TotalNumberText()->GetText(),
            panel.HealthText()->GetText()};
}

inline std::ostream& operator<<(std::ostream& out, const PanelTexts& texts) {
    return out << "{" << texts.Level << " | " << texts.Defeated << " | " << texts.Total << " | " << texts.Health << "}";
}

}  // namespace UITest

inline std::ostream& operator<<(std::ostream& out, UIPanelType type) { return out << EnumName(type); }
