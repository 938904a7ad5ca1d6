/*
 * Drives input actions through whole engine ticks and checks the phase, the value and the
 * callbacks that come out. A test writes a control's value into the current InputSystem, ticks the
 * engine and only then reads the action, because a written value reaches an action at the next
 * tick. Enable, Disable and a change of path act at once, without a tick. Each test makes its
 * Engine before it uses InputSystem::Current() or creates an action.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

// Shared by the actions and the written values, so that both meet at the same control.
constexpr const char* PATH = "<Gamepad>/leftStick";
constexpr float DT = 1.0f / 60.0f;

// Counts the callbacks an action makes, as "S", "P" and "C" in order.
struct Recorder {
    // Appending keeps the order as well as the number: "SP" fails where "PS" was expected.
    void Started(const InputAction&) { calls += "S"; }
    void Performed(const InputAction&) { calls += "P"; }
    void Canceled(const InputAction&) { calls += "C"; }
    void Listen(InputAction& action) {
        // The handlers are bound to this object's address, so the recorder has to stay where it is
        // while the action may still call it.
        action.OnStarted().Add<&Recorder::Started>(this);
        action.OnPerformed().Add<&Recorder::Performed>(this);
        action.OnCanceled().Add<&Recorder::Canceled>(this);
    }
    std::string calls;
};

TEST(InputAction, PhasesFollowTheControlFrameByFrame) {
    // One row is one tick: the control is written before it, and the rest must hold after it.
    struct Step {
        Vector2 control;
        InputActionPhase phase;
        Vector2 value;
        const char* calls;  // callbacks made in this frame
    };
    // The rows build on each other and can't be reordered. The same control value (0, 0) gives
    // Canceled after a Performed row but Waiting after a Canceled one.
    const std::vector<Step> steps = {
        {{0, 0}, InputActionPhase::Waiting, {0, 0}, ""},
        {{0.5f, 0}, InputActionPhase::Performed, {0.5f, 0}, "SP"},  // starts and performs at once
        {{0.5f, 0}, InputActionPhase::Performed, {0.5f, 0}, ""},     // held: nothing new
        {{0.5f, -0.25f}, InputActionPhase::Performed, {0.5f, -0.25f}, "P"},
        {{0, 0}, InputActionPhase::Canceled, {0, 0}, "C"},  // one frame cancelled...
        {{0, 0}, InputActionPhase::Waiting, {0, 0}, ""},    // ...then waiting
        {{0, 1}, InputActionPhase::Performed, {0, 1}, "SP"},
        {{0, 0}, InputActionPhase::Canceled, {0, 0}, "C"},
        {{-1, 0}, InputActionPhase::Performed, {-1, 0}, "SP"},  // straight from cancelled to a new start
    };
    Engine engine;
    InputAction action{"Move", PATH};
    Recorder recorder;
    recorder.Listen(action);
    action.Enable();
    EXPECT_EQ(action.Phase(), InputActionPhase::Waiting);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        InputSystem::Current().SetControlValue(PATH, step.control);
        // Cleared right before the tick, so that the string holds this tick's callbacks alone.
        recorder.calls.clear();
        engine.Tick(DT);
        EXPECT_EQ(action.Phase(), step.phase) << "step " << i << ": " << EnumToString(action.Phase());
        EXPECT_EQ(action.ReadValue<Vector2>(), step.value) << "step " << i;
        EXPECT_EQ(recorder.calls, step.calls) << "step " << i;
    }
}

TEST(InputAction, DisabledActionReadsDisabledAndZeroAndIgnoresItsControl) {
    Engine engine;
    InputAction action{"Move", PATH};
    Recorder recorder;
    recorder.Listen(action);
    // Written while the action is disabled: the first tick must ignore it, and the later Enable
    // then meets a control that is already held.
    InputSystem::Current().SetControlValue(PATH, {1, 0});
    engine.Tick(DT);
    EXPECT_EQ(action.Phase(), InputActionPhase::Disabled);
    EXPECT_EQ(action.ReadValue<Vector2>(), Vector2(0, 0));

    action.Enable();
    EXPECT_EQ(action.Phase(), InputActionPhase::Waiting) << "a held control counts from the next update";
    engine.Tick(DT);
    EXPECT_EQ(action.Phase(), InputActionPhase::Performed);

    action.Disable();
    // "S" and "P" came from the tick above; "C" comes from Disable itself, with no tick between.
    EXPECT_EQ(recorder.calls, "SPC") << "disabling cancels an action in progress";
    EXPECT_EQ(action.Phase(), InputActionPhase::Disabled);
    EXPECT_EQ(action.ReadValue<Vector2>(), Vector2(0, 0));
    InputSystem::Current().SetControlValue(PATH, {0, 1});
    engine.Tick(DT);
    EXPECT_EQ(action.Phase(), InputActionPhase::Disabled);
    EXPECT_EQ(recorder.calls, "SPC");

    // The control kept the (0, 1) written while the action was disabled, so one tick is enough to
    // read it.
    action.Enable();
    engine.Tick(DT);
    EXPECT_EQ(action.ReadValue<Vector2>(), Vector2(0, 1));
}

// The phase is settled before the components' updates, so every component sees the same one.
class PhaseProbe : public Component {
public:
    InputAction* action = nullptr;
    std::vector<InputActionPhase> seen;

protected:
    void Update() override { seen.push_back(action->Phase()); }
};

TEST(InputAction, UpdatesBeforeTheComponentsOfTheFrame) {
    Engine engine;
    InputAction action{"Move", PATH};
    action.Enable();
    auto& probe = engine.GetScene().CreateGameObject("Probe").AddComponent<PhaseProbe>();
    // Update uses the pointer without a check, so it is set before the scene loads and the first
    // tick runs.
    probe.action = &action;
    engine.GetScene().Load();
    engine.Tick(DT);
    InputSystem::Current().SetControlValue(PATH, {0.3f, 0.4f});
    engine.Tick(DT);
    InputSystem::Current().SetControlValue(PATH, {0, 0});
    engine.Tick(DT);
    engine.Tick(DT);
    // Were the phase settled after the components, the probe would lag a frame and see Waiting,
    // Waiting, Performed, Canceled.
    EXPECT_EQ(probe.seen, (std::vector{InputActionPhase::Waiting, InputActionPhase::Performed,
                                       InputActionPhase::Canceled, InputActionPhase::Waiting}));
}

TEST(InputAction, HandlerThatDisablesTheActionEndsItsUpdate) {
    struct Disabler {
        // Handlers get a const reference; the cast is valid because the action in the test is not
        // itself const.
        void Started(const InputAction& action) { const_cast<InputAction&>(action).Disable(); }
    };
    Engine engine;
    InputAction action{"Move", PATH};
    // Bound to the same control, it shows what the tick does to an action whose handler does not
    // interfere.
    InputAction other{"Other", PATH};
    Disabler disabler;
    action.OnStarted().Add<&Disabler::Started>(&disabler);
    action.Enable();
    other.Enable();
    InputSystem::Current().SetControlValue(PATH, {1, 0});
    engine.Tick(DT);
    EXPECT_EQ(action.Phase(), InputActionPhase::Disabled);
    EXPECT_EQ(other.Phase(), InputActionPhase::Performed) << "the other actions still update";
}

TEST(InputAction, ControlPathsIgnoreCaseAndRebindingStartsOver) {
    Engine engine;
    InputSystem& input = InputSystem::Current();
    EXPECT_EQ(&input.Control("<Gamepad>/LeftStick"), &input.Control(PATH));
    // Must come before the steps below, which use this path themselves.
    EXPECT_EQ(input.FindControl("<Gamepad>/rightStick"), nullptr);

    InputAction action{"Move", PATH};
    action.Enable();
    input.SetControlValue(PATH, {1, 0});
    engine.Tick(DT);
    // Rebinding in the middle of Performed goes straight to Waiting. The left stick is still held
    // at (1, 0), so a Waiting after the next tick shows that the old control is no longer read.
    action.SetControlPath("<Gamepad>/rightStick");
    EXPECT_EQ(action.Phase(), InputActionPhase::Waiting);
    engine.Tick(DT);
    EXPECT_EQ(action.Phase(), InputActionPhase::Waiting) << "the new control is at rest";
    input.SetControlValue("<Gamepad>/rightStick", {0, -1});
    engine.Tick(DT);
    EXPECT_EQ(action.ReadValue<Vector2>(), Vector2(0, -1));
}

TEST(InputAction, EnabledActionOutlivingItsEngineIsSafe) {
    // A component's action may be destroyed after the engine's systems are gone.
    auto engine = std::make_unique<Engine>();
    auto action = std::make_unique<InputAction>("Move", PATH);
    action->Enable();
    engine.reset();
    action->Disable();
    EXPECT_EQ(action->Phase(), InputActionPhase::Disabled);
    action.reset();
}

TEST(InputAction, ActionsOwnedByTheSystemAreFoundByName) {
    Engine engine;
    InputSystem& input = InputSystem::Current();
    InputAction& move = input.AddAction("Move", PATH);
    EXPECT_EQ(&input.AddAction("Move", PATH), &move);
    EXPECT_EQ(input.FindAction("Move"), &move);
    EXPECT_EQ(input.FindAction("Look"), nullptr);
    // A known name with another path gives an action bound to the new path, not to the one first
    // given.
    EXPECT_EQ(input.AddAction("Move", "<Gamepad>/rightStick").ControlPath(), "<Gamepad>/rightStick");
}

}  // namespace
