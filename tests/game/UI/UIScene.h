#pragma once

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
#include "Manager/AdManager.h"
#include "Services/SaveSystem.h"
#include "Settings/LevelSettings.h"
#include "Settings/SaveSettings.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "Utilities/UIPanelType.h"
#include "engine/assembly/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Services/SaveServices.h"

namespace UITest {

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
class UIScene : public SaveServices {
public:
    explicit UIScene(bool withAdManager = true) {
        RegisterComponents();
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
        RegisterServices();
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

    int AdRequests() const { return adManager ? adManager->ShowAdInterstitialRequests() : 0; }

    engine::Scene& scene = engine.GetScene();
    AdManager* adManager = nullptr;
    UIManager* manager = nullptr;
    GameHud* hud = nullptr;
};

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
