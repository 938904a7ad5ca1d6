/*
 * Checks that a component can name an input action in its JSON and get the live action from it.
 * ActionUser reads the name into a reference while the tree is built and resolves it in Awake, so
 * the action has to exist by then. The set supplies the actions and switches them on and off with
 * its object.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionReference.h"
#include "engine/input/InputActionSet.h"
#include "engine/input/InputComponents.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

// A component holding a reference to an action, as a movement controller does.
class ActionUser : public Component {
public:
    void ReadEditorData(const ComponentReader& reader) { reference.Read(reader, "_movementInputActionRef"); }
    InputActionReference reference;
    InputAction* action = nullptr;

protected:
    void Awake() override { action = reference.Action(); }
};

TEST(InputActionSet, AuthoredActionsAreFoundAtCreationAndEnabledWithTheSet) {
    // Both types must be registered before BuildTree, which looks them up by the names in the
    // JSON.
    RegisterInputComponents();
    SceneAssembler::RegisterComponent<ActionUser>("ActionUser");
    const Json tree = Json::parse(R"({"name": "Root", "children": [
        {"name": "User", "components": [{"type": "ActionUser", "_movementInputActionRef": "Move"}]},
        {"name": "Input", "components": [{"type": "InputActionSet",
            "actions": [{"name": "Move", "binding": "<Gamepad>/leftStick"}]}]}]})");
    Engine engine;
    SceneAssembler::BuildTree(engine.GetScene(), tree, "InputScene", nullptr);
    engine.GetScene().Load();

    auto* user = engine.GetScene().Find("User")->GetComponent<ActionUser>();
    ASSERT_NE(user->action, nullptr) << "found although the set comes later in the scene";
    EXPECT_EQ(user->action->ControlPath(), "<Gamepad>/leftStick");
    EXPECT_TRUE(user->action->Enabled());

    // Setting the control does not move the phase by itself; the tick does.
    InputSystem::Current().SetControlValue("<Gamepad>/leftStick", {0, 1});
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(user->action->Phase(), InputActionPhase::Performed);

    engine.GetScene().Find("Input")->SetActive(false);
    EXPECT_EQ(user->action->Phase(), InputActionPhase::Disabled);
}

TEST(InputActionSet, ReferenceToAnUnknownOrUnsetActionFindsNone) {
    Engine engine;
    EXPECT_EQ(InputActionReference{}.Action(), nullptr);
    // The name is looked up when Action is called, so the same reference finds nothing now and
    // succeeds once the action has been added.
    EXPECT_EQ(InputActionReference{"Move"}.Action(), nullptr);
    InputSystem::Current().AddAction("Move", "<Gamepad>/leftStick");
    EXPECT_NE(InputActionReference{"Move"}.Action(), nullptr);
}

}  // namespace
