#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestFile.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/SceneAssembler.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

class Counter : public Component {
public:
    Counter() { RegisterMethod("Bump", [this] { ++Bound; }); }
    void OnPressed() { ++Listened; }
    int Listened = 0;
    int Bound = 0;
};

TEST(Button, PressReachesListenersThenEditorBindingsOnlyWhilePressable) {
    SceneAssembler::RegisterComponent<Counter>("Counter");
    RegisterEngineComponents();
    const auto file = TestFile("ButtonScene.json");
    std::ofstream(file) << R"({"objects": [
        {"name": "Target", "components": [{"type": "Counter"}]},
        {"name": "Press", "components": [{"type": "Button", "onClick": [{"target": "Target", "method": "Bump"}]}]}]})";
    Engine engine;
    SceneAssembler::AssembleScene(engine.GetScene(), file.string());
    engine.GetScene().Load();
    auto* counter = engine.GetScene().Find("Target")->GetComponent<Counter>();
    auto* button = engine.GetScene().Find("Press")->GetComponent<Button>();
    button->OnClick().Add<&Counter::OnPressed>(counter);

    EXPECT_TRUE(button->Press());
    EXPECT_EQ(counter->Listened, 1);
    EXPECT_EQ(counter->Bound, 1);

    button->SetInteractable(false);
    EXPECT_FALSE(button->Press());
    button->SetInteractable(true);
    button->GetGameObject().SetActive(false);
    EXPECT_FALSE(button->Press());
    button->GetGameObject().SetActive(true);

    button->OnClick().Remove<&Counter::OnPressed>(counter);
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(counter->Listened, 1);
    EXPECT_EQ(counter->Bound, 2);
}

}  // namespace
