/*
 * Checks that an on-screen control writes values to the input control at its path while it is
 * enabled, and gives them back when it is disabled or its path changes. TestControl opens up the
 * protected send calls and keeps the path in a field of its own, while ValueAt reads the result
 * back through the current InputSystem. A test needs its Engine alive and its scene loaded before
 * a send has an effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenControl.h"

using namespace engine;

namespace {

class TestControl : public OnScreenControl {
public:
    void Send(Vector2 value) { SendValueToControl(value); }
    void SendDefault() { SendDefaultValueToControl(); }
    // Public so a test can set it without going through SetControlPath. Doing so before Load is
    // enough, as the control has been looked up by the time Load returns.
    std::string path;

protected:
    const std::string& ControlPathInternal() const override { return path; }
    void SetControlPathInternal(const std::string& value) override { path = value; }
};

Vector2 ValueAt(const std::string& path) { return InputSystem::Current().Control(path).ReadValue(); }

TEST(OnScreenControl, PublishesToTheControlAtItsPathWhileEnabled) {
    Engine engine;
    auto& control = engine.GetScene().CreateGameObject("Stick").AddComponent<TestControl>();
    control.path = "<Gamepad>/leftStick";
    control.Send({1, 0});
    EXPECT_EQ(ValueAt("<Gamepad>/leftStick"), Vector2(0, 0)) << "not enabled before the scene loads";

    engine.GetScene().Load();
    ASSERT_NE(control.Control(), nullptr);
    EXPECT_EQ(control.ControlPath(), "<Gamepad>/leftStick");
    control.Send({0.5f, -0.5f});
    EXPECT_EQ(ValueAt("<Gamepad>/leftStick"), Vector2(0.5f, -0.5f));
    control.SendDefault();
    EXPECT_EQ(ValueAt("<Gamepad>/leftStick"), Vector2(0, 0));

    control.Send({0.5f, 0});
    control.GetGameObject().SetActive(false);
    EXPECT_EQ(ValueAt("<Gamepad>/leftStick"), Vector2(0, 0)) << "disabling gives the value back";
    control.Send({1, 1});
    EXPECT_EQ(ValueAt("<Gamepad>/leftStick"), Vector2(0, 0)) << "a disabled control sends nothing";
    control.GetGameObject().SetActive(true);
    control.Send({1, 1});
    EXPECT_EQ(ValueAt("<Gamepad>/leftStick"), Vector2(1, 1));
}

TEST(OnScreenControl, ChangingThePathReleasesTheOldControl) {
    Engine engine;
    auto& control = engine.GetScene().CreateGameObject("Stick").AddComponent<TestControl>();
    control.path = "<Gamepad>/leftStick";
    engine.GetScene().Load();
    control.Send({1, 0});
    // The left stick still holds (1, 0) here, so the zero read from it below comes from the change
    // of path.
    control.SetControlPath("<Gamepad>/rightStick");
    EXPECT_EQ(control.path, "<Gamepad>/rightStick") << "the path lives in the derived class's field";
    EXPECT_EQ(ValueAt("<Gamepad>/leftStick"), Vector2(0, 0));
    control.Send({0, 1});
    EXPECT_EQ(ValueAt("<Gamepad>/rightStick"), Vector2(0, 1));
}

TEST(OnScreenControl, WithoutAPathNothingIsWritten) {
    Engine engine;
    auto& control = engine.GetScene().CreateGameObject("Stick").AddComponent<TestControl>();
    engine.GetScene().Load();
    EXPECT_EQ(control.Control(), nullptr);
    // No control is bound yet, so this send must pass without effect. SetControlPath then binds
    // one on the enabled component, with no second Load.
    control.Send({1, 0});
    control.SetControlPath("<Gamepad>/leftStick");
    control.Send({1, 0});
    EXPECT_EQ(ValueAt("<Gamepad>/leftStick"), Vector2(1, 0));
}

}  // namespace
