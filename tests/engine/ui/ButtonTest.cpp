/*
 * Tests a Button by two routes: Press called directly, and pointer events sent through the
 * EventSystem. The scenes come from JSON, so component types are registered before the tree is
 * built, and Load runs before the button is used. Callbacks only raise counters, which tells a
 * delivered press from a refused one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assembly/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/input/InputComponents.h"
#include "engine/resources/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "support/TestFile.h"

using namespace engine;

namespace {

// Keeps two counts because it is reached in two ways: OnPressed as a listener added in code, Bump
// by its registered name from the scene's onClick data.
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
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before AssembleScene reads it.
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

    // Only the listener added in code goes away, so the last press raises Bound from 1 to 2 and
    // leaves Listened at 1. Had one of the refused presses come through, Bound would be higher.
    button->OnClick().Remove<&Counter::OnPressed>(counter);
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(counter->Listened, 1);
    EXPECT_EQ(counter->Bound, 2);
}

// A click is a press on the button and a release over it; sliding off first takes it back.
TEST(Button, APointerClicksItWhenReleasedOverIt) {
    RegisterEngineComponents();
    RegisterInputComponents();
    const Json tree =
        Json::parse(R"({"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Press", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
         "sizeDelta": [200, 100],
            "anchoredPosition": [300, 300]}, {"type": "Button"}]}]})");
    Engine engine;
    SceneAssembler::BuildTree(engine.GetScene(), tree, "ClickScene", nullptr);
    engine.GetScene().Load();
    auto* button = engine.GetScene().Find("Press")->GetComponent<Button>();
    int clicks = 0;
    struct Clicks {
        int* Count;
        void Add() { ++*Count; }
    } counter{&clicks};
    button->OnClick().Add<&Clicks::Add>(&counter);
    auto& events = EventSystem::Current();
    // The button is 200 x 100 around (300, 300), so it covers x 200..400 and y 250..350.
    const Vector2 inside{350, 320};
    const Vector2 outside{600, 320};

    events.PointerDown(inside, 3);
    EXPECT_TRUE(button->IsHeld());
    EXPECT_EQ(clicks, 0) << "not before the release";
    // Pointer 4 goes down and up while pointer 3 holds the button; only the pointer that pressed
    // it may let it go.
    events.PointerDown(outside, 4);
    events.PointerUp(outside, 4);
    EXPECT_TRUE(button->IsHeld()) << "another pointer's release";
    events.PointerMove(outside, 3);
    // Pointer 3 has been outside in between, but the place of the release decides, so this is a
    // click.
    events.PointerUp(inside, 3);
    EXPECT_FALSE(button->IsHeld());
    EXPECT_EQ(clicks, 1);

    events.PointerDown(inside);
    events.PointerUp(outside);
    EXPECT_EQ(clicks, 1) << "slid off before the release";

    button->SetInteractable(false);
    // While not interactable the button does not even become held, so the release that follows has
    // nothing to complete.
    events.PointerDown(inside);
    EXPECT_FALSE(button->IsHeld());
    events.PointerUp(inside);
    EXPECT_EQ(clicks, 1);
    // The engine was declared before counter and outlives it, so the listener is taken out while
    // its pointer is still valid.
    button->OnClick().Remove<&Clicks::Add>(&counter);
}

}  // namespace
