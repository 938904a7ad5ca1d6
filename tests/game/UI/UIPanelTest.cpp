/*
 * Checks a panel's button, texts and editor data without a UI manager. The fixture builds the
 * panels inactive from JSON, next to a registered player whose properties supply the maximum
 * health. Its tests switch panels on and off directly, or pass a SaveData to Initialize and read
 * the texts back. The editor data test builds its own engine, because there the building itself
 * has to fail.
 */
#include "GameElements/UI/UIPanel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UIScene.h"
#include "engine/resources/AssetError.h"

namespace {

using namespace UITest;

// The six panels alone under one root, as their editor data wires them.
class UIPanelTest : public ::testing::Test {
protected:
    UIPanelTest() {
        RegisterComponents();
        properties.MaxHealth = DEFAULT_MAX_HEALTH;
        player = &scene.CreateGameObject("Player").AddComponent<PlayerSystem>();
        player->Properties = &properties;
        ServiceLocator::Register<PlayerSystem>(player);
        engine::Json root = {{"name", "Panels"}, {"children", engine::Json::array()}};
        // The panels are added in the order of ALL_PANEL_TYPES, which lets the button test pair
        // panels[i] with the type at the same index.
        for (UIPanelType type : ALL_PANEL_TYPES) root["children"].push_back(PanelObject(type));
        // The argument true includes inactive objects; the panels are built inactive and would not
        // be found otherwise.
        panels = engine::SceneAssembler::BuildTree(scene, root, "Panels.json", nullptr)
                     .GetComponentsInChildren<UIPanel>(true);
        scene.Load();
    }

public:
    // Public because the tests are derived classes, and C++ does not let them form
    // &UIPanelTest::OnClick from a protected member.
    void OnClick(UIPanelType type) { clicks.push_back(type); }

protected:
    engine::Engine engine;
    // Has to stay below engine, since members are initialized in the order of their declaration.
    engine::Scene& scene = engine.GetScene();
    PlayerProperties properties;
    PlayerSystem* player = nullptr;
    std::vector<UIPanel*> panels;
    std::vector<UIPanelType> clicks;
};

TEST_F(UIPanelTest, ButtonRaisesThePanelTypeOnlyWhileThePanelIsOn) {
    ASSERT_EQ(panels.size(), ALL_PANEL_TYPES.size());
    Events::UI::OnPanelActionButtonClick.Subscribe<&UIPanelTest::OnClick>(this);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        UIPanel& panel = *panels[i];
        SCOPED_TRACE(EnumName(ALL_PANEL_TYPES[i]));
        EXPECT_EQ(panel.PanelType(), ALL_PANEL_TYPES[i]);
        EXPECT_EQ(panel.ActionButton()->OnClick().Count(), 0u);

        panel.GetGameObject().SetActive(true);
        // The panel adds its listener when switched on and removes it when switched off, so the
        // count goes 0, 1, 0.
        EXPECT_EQ(panel.ActionButton()->OnClick().Count(), 1u);
        clicks.clear();
        EXPECT_TRUE(panel.ActionButton()->Press());
        EXPECT_EQ(clicks, std::vector<UIPanelType>{ALL_PANEL_TYPES[i]});

        panel.GetGameObject().SetActive(false);
        EXPECT_EQ(panel.ActionButton()->OnClick().Count(), 0u);
        // Switched on again, it listens once, not twice.
        panel.GetGameObject().SetActive(true);
        clicks.clear();
        panel.ActionButton()->Press();
        EXPECT_EQ(clicks.size(), 1u);
        panel.GetGameObject().SetActive(false);
    }
    Events::UI::OnPanelActionButtonClick.Unsubscribe<&UIPanelTest::OnClick>(this);
}

TEST_F(UIPanelTest, ResultPanelsShowThePreviousRecordAndStartPanelsTheCurrentOne) {
    SaveData data = Record(Progress(3, true, 7, 45), Progress(2, false, 4, 25), 30);
    const PanelTexts current{"Level 3", "7", "30", "45 / 100"};
    const PanelTexts previous{"Level 2", "4", "30", "25 / 100"};
    for (UIPanel* panel : panels) {
        const UIPanelType type = panel->PanelType();
        // Result panels take level, kills and health from the previous record, here 2, 4 and 25.
        // The total of 30 belongs to the save as a whole and is the same on both kinds.
        const bool result = type == UIPanelType::Won || type == UIPanelType::Dead || type == UIPanelType::RestartGame;
        panel->Initialize(&data);
        EXPECT_EQ(TextsOf(*panel), result ? previous : current) << EnumName(type);
    }
}

TEST_F(UIPanelTest, UpdatesFromTheLiveRecordAndThePropertiesInForceWhenInitialized) {
    // The previous record's health is 0, so "100 / 100" can only come from the current one.
    SaveData data = Record(Progress(1, false, 0, 100), Progress(1, false, 0, 0), 0);
    UIPanel& panel = *panels.front();
    panel.Initialize(&data);
    EXPECT_EQ(panel.HealthText()->GetText(), "100 / 100");

    data.CurrentLevelProgress.CurrentHealth = 0;
    data.TotalDefeatedEnemiesNumber = 12;
    // Raising the maximum from 100 to 150 after the first Initialize shows that the panel looks it
    // up anew on each call.
    properties.MaxHealth = LEVEL_MAX_HEALTH;
    EXPECT_EQ(panel.HealthText()->GetText(), "100 / 100");  // the texts change at Initialize only
    panel.Initialize(&data);
    EXPECT_EQ(TextsOf(panel), (PanelTexts{"Level 1", "0", "12", "0 / 150"}));
}

TEST(UIPanelEditorData, ANameThatIsNoPanelTypeIsAnErrorNamingTheField) {
    engine::Engine engine;
    RegisterComponents();
    engine::Json panel = PanelObject(UIPanelType::Won);
    // Entry 0 of the components is the UIPanel itself. The message must name both the field and
    // the bad value, so that the faulty entry can be found in the data.
    panel["components"][0]["_panelType"] = "Lost";
    try {
        engine::SceneAssembler::BuildTree(engine.GetScene(), panel, "Panel.json", nullptr);
        FAIL() << "no error";
    } catch (const engine::AssetError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("_panelType"), std::string::npos) << message;
        EXPECT_NE(message.find("Lost"), std::string::npos) << message;
    }
}

}  // namespace
