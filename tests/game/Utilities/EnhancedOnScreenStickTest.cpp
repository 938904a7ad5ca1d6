/*
 * Builds a small canvas scene from JSON around an on-screen stick and checks three results of each
 * touch: the value written to the input control, the handle's anchored position and the
 * background's place on screen. StickTree describes the scene, and StickWorld registers the
 * components, builds and loads the scene and hands presses, drags and releases straight to the
 * stick. One test sends its touches through the event system and ticks the engine instead, because
 * an input action reads the control at a tick.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Utilities/EnhancedOnScreenStick.h"
#include "engine/assembly/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputComponents.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using EnhancedOnScreenControls::EnhancedOnScreenStick;

namespace {

constexpr const char* STICK_PATH = "<Gamepad>/leftStick";
// Applied to each component, for values around 1 as well as for pixels around 500. Between 256 and
// 512 neighbouring floats lie about 3e-5 apart, so screen positions get roughly three steps of
// rounding.
constexpr float TOLERANCE = 1e-4f;

Json Node(const std::string& name, Json components, Json children = Json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// Both anchors coincide at the parent's middle, so size is the edge length itself and does not
// depend on the parent's size.
Json CenteredRect(float size) {
    return {{"type", "RectTransform"}, {"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}},
            {"anchoredPosition", {0, 0}}, {"sizeDelta", {size, size}}};
}

// A square screen of 1000 pixels; the stick's touch area of 400 x 400 canvas units sits at the
// canvas's center, the background is anchored at the stick's pivot and the handle at the
// background's center, so the background's center starts at the screen's center.
Json StickTree(const Json& stickFields, float scaleFactor) {
    // The caller's fields are copied first and the type and references written over them, so a
    // test can set every other field but not these three.
    Json stick = stickFields;
    stick["type"] = "EnhancedOnScreenStick";
    // References are paths of node names that start at the stick and leave out the canvas; they
    // must match the names given to the nodes below.
    stick["background"] = "Stick/Background";
    stick["handle"] = "Stick/Background/Handle";
    Json canvas = {{"type", "Canvas"}, {"scaleFactor", scaleFactor}, {"pixelSize", {1000, 1000}}};
    // The tree is built from the inside out, because Node takes its children as finished values.
    // Json::array keeps a single component or child a list of one.
    Json handle = Node("Handle", Json::array({CenteredRect(40)}));
    Json background = Node("Background", Json::array({CenteredRect(100)}), Json::array({handle}));
    Json stickNode = Node("Stick", Json::array({CenteredRect(400), stick}), Json::array({background}));
    return Node("Canvas", Json::array({canvas, Json{{"type", "RectTransform"}}}), Json::array({stickNode}));
}

// Owns one engine with the loaded scene. The canvas, stick, background and handle pointers refer
// to components in that scene, so none of them may be used after the world is gone.
class StickWorld {
public:
    explicit StickWorld(Json stickFields = Json::object(), float scaleFactor = 1.0f) {
        // Registration comes before BuildTree, which has to turn the type names in the JSON into
        // components.
        RegisterEngineComponents();
        RegisterInputComponents();
        SceneAssembler::RegisterComponent<EnhancedOnScreenStick>("EnhancedOnScreenStick");
        // The default path is added just when a test names neither key. Adding it next to a lone
        // controlPath would hide whether the older key is read, since internalControlPath wins
        // when both are present.
        if (!stickFields.contains("internalControlPath") && !stickFields.contains("controlPath"))
            stickFields["internalControlPath"] = STICK_PATH;
        GameObject& root =
            SceneAssembler::BuildTree(engine.GetScene(), StickTree(stickFields, scaleFactor), "StickTest", nullptr);
        engine.GetScene().Load();
        canvas = root.GetComponent<Canvas>();
        stick = engine.GetScene().Find("Stick")->GetComponent<EnhancedOnScreenStick>();
        background = engine.GetScene().Find("Background")->GetComponent<RectTransform>();
        handle = engine.GetScene().Find("Handle")->GetComponent<RectTransform>();
    }

    // Reads the left stick's control whatever path the world was built with, so a test that uses
    // another path has to read that control itself.
    Vector2 Value() const { return InputSystem::Current().Control(STICK_PATH).ReadValue(); }
    Vector2 BackgroundOnScreen() const { return Vector2{background->GetTransform().Position()}; }
    // The screen point `offset` canvas units from the screen's center.
    Vector2 FromCenter(Vector2 offset) const { return Vector2{500.0f} + offset * canvas->ScaleFactor(); }

    // Calls the handler directly, without a search for the object under the finger. Offsets
    // outside the touch area therefore reach the stick too, such as {300, 400} with an area that
    // ends 200 units from the center.
    void Press(Vector2 screen) { stick->OnPointerDown(Event(screen)); }
    void Drag(Vector2 screen) { stick->OnDrag(Event(screen)); }
    void Release(Vector2 screen) { stick->OnPointerUp(Event(screen)); }

    Engine engine;
    Canvas* canvas = nullptr;
    EnhancedOnScreenStick* stick = nullptr;
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;

private:
    // The same point fills both position fields and the vector after them stays zero, so a drag
    // tells the stick where the finger is, not how far it moved.
    static PointerEventData Event(Vector2 screen) { return {0, screen, screen, Vector2{0.0f}}; }
};

// A failure is reported at the lines in this helper, so the text in what is needed to tell which
// check and which table row failed.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
}

// The offset is divided by the range of 50 before the dead zone is applied: 9 gives 0.18, below
// 0.2, and becomes zero, while 10 gives 0.2 and passes. Values above the dead zone are not
// stretched, so 40 gives 0.8. For {300, 400} the quotient {6, 8} has length 10 and is cut to {0.6,
// 0.8}.
TEST(EnhancedOnScreenStick, ValueIsTheOffsetInRangesWithDeadZoneAndClampToLengthOne) {
    struct Case {
        Vector2 offset;
        Vector2 value;
    };
    const std::vector<Case> cases = {
        {{9, 0}, {0, 0}},           // inside the dead zone: zero, handle centered
        {{10, 0}, {0.2f, 0}},       // on its edge: sent as it is
        {{40, 0}, {0.8f, 0}},
        {{0, -25}, {0, -0.5f}},
        {{50, 0}, {1, 0}},          // exactly the range
        {{100, 0}, {1, 0}},         // beyond: clamped, handle on the rim
        {{300, 400}, {0.6f, 0.8f}},  // clamped along its direction
        {{-30, 40}, {-0.6f, 0.8f}},
    };
    StickWorld world{{{"deadZone", 0.2}, {"movementRange", 50}}};
    for (const Case& c : cases) {
        world.Press(world.FromCenter(c.offset));
        ExpectNear(world.Value(), c.value, "value");
        ExpectNear(world.handle->AnchoredPosition(), c.value * 50.0f, "handle");
        ExpectNear(world.BackgroundOnScreen(), Vector2{500.0f}, "a fixed background stays");
        // One world serves all rows, so each press is ended before the next one starts.
        world.Release(world.FromCenter(c.offset));
    }
}

// The dead zone of 0.7 lies between 30 / 50 = 0.6 and 40 / 50 = 0.8, so the component that
// survives the mask decides. The row {-100, 30} shows that the mask also comes before the clamp:
// clamped first, x would end near -0.96 instead of -1.
TEST(EnhancedOnScreenStick, AxisOptionsMaskTheOffsetBeforeTheDeadZone) {
    struct Case {
        const char* axis;
        Vector2 offset;
        Vector2 value;
    };
    // With both axes (30, 40) is 1 long; masked, one component alone decides the dead zone.
    const std::vector<Case> cases = {
        {"Both", {30, 40}, {0.6f, 0.8f}},
        {"Horizontal", {0, 40}, {0, 0}},
        {"Horizontal", {30, 40}, {0, 0}},  // 0.6 < 0.7
        {"Horizontal", {40, 30}, {0.8f, 0}},
        {"Horizontal", {-100, 30}, {-1, 0}},
        {"Vertical", {40, 30}, {0, 0}},
        {"Vertical", {30, -40}, {0, -0.8f}},
    };
    for (const Case& c : cases) {
        StickWorld world{{{"axisOptions", c.axis}, {"deadZone", 0.7}, {"movementRange", 50}}};
        world.Press(world.FromCenter(c.offset));
        ExpectNear(world.Value(), c.value, std::string{c.axis} + " value");
        ExpectNear(world.handle->AnchoredPosition(), c.value * 50.0f, std::string{c.axis} + " handle");
    }
}

TEST(EnhancedOnScreenStick, OnlyADynamicStickFollowsAFingerBeyondItsRange) {
    struct Case {
        const char* type;
        Vector2 backgroundAfterFarDrag;  // canvas units from the screen's center
        Vector2 valueAfterSmallMove;     // the finger 40 units left of its far place
    };
    const std::vector<Case> cases = {
        {"Fixed", {0, 0}, {1, 0}},        // 60 units from the unmoved center: still clamped
        {"Floating", {0, 0}, {1, 0}},     // a drag never moves a floating stick
        {"Dynamic", {50, 0}, {0.2f, 0}},  // measured from the new center
    };
    for (const Case& c : cases) {
        StickWorld world{{{"stickType", c.type}, {"movementRange", 50}}};
        // Pressing at the exact center gives all three types the same start, since a background
        // that jumps under the finger lands where it already was.
        world.Press(world.FromCenter({0, 0}));
        world.Drag(world.FromCenter({100, 0}));
        ExpectNear(world.Value(), {1, 0}, std::string{c.type} + " far value");
        ExpectNear(world.handle->AnchoredPosition(), {50, 0}, std::string{c.type} + " handle on the rim");
        ExpectNear(world.BackgroundOnScreen(), world.FromCenter(c.backgroundAfterFarDrag),
                   std::string{c.type} + " background");
        // The finger is now 60 units from the screen's center. A background still there gives 1.2,
        // clamped to 1; the dynamic one has followed by 100 - 50 = 50, which leaves 10 / 50 = 0.2.
        world.Drag(world.FromCenter({60, 0}));
        ExpectNear(world.Value(), c.valueAfterSmallMove, std::string{c.type} + " next value");
    }
}

TEST(EnhancedOnScreenStick, ScaleFactorTurnsScreenPixelsIntoCanvasUnits) {
    StickWorld world{{{"stickType", "Dynamic"}, {"movementRange", 50}}, 2.0f};
    world.Press({500, 500});
    world.Drag({550, 500});
    ExpectNear(world.Value(), {0.5f, 0}, "50 pixels are 25 units");
    // 100 pixels at scale 2 are 50 units, exactly the range, so there is no excess for the
    // background to follow.
    world.Drag({600, 500});
    ExpectNear(world.Value(), {1, 0}, "100 pixels are the full range");
    ExpectNear(world.handle->AnchoredPosition(), {50, 0}, "handle in canvas units");
    ExpectNear(world.BackgroundOnScreen(), {500, 500}, "at the range the background stays");
    world.Drag({700, 500});
    // 100 canvas units out: the background follows by 50 units, which are 100 pixels.
    ExpectNear(world.background->AnchoredPosition(), {50, 0}, "background in canvas units");
    ExpectNear(world.BackgroundOnScreen(), {600, 500}, "background on screen");
}

TEST(EnhancedOnScreenStick, FixedStickMeasuresFromItsAuthoredPlaceAtAnOffCenterPress) {
    StickWorld world{{{"movementRange", 50}}};
    // The press alone already sends a value, before any drag: {-20, 10} over the range of 50 is
    // {-0.4, 0.2}.
    world.Press(world.FromCenter({-20, 10}));
    ExpectNear(world.Value(), {-0.4f, 0.2f}, "value at the press");
    ExpectNear(world.BackgroundOnScreen(), {500, 500}, "background");
}

TEST(EnhancedOnScreenStick, FloatingAndDynamicSticksJumpUnderTheFingerAndStayAfterRelease) {
    for (const char* type : {"Floating", "Dynamic"}) {
        StickWorld world{{{"stickType", type}, {"movementRange", 50}}};
        // The point is {620, 430}, away from the authored center, so a background that did not
        // move would show up in the position check and as a nonzero value.
        const Vector2 press = world.FromCenter({120, -70});
        world.Press(press);
        ExpectNear(world.BackgroundOnScreen(), press, std::string{type} + " background under the finger");
        ExpectNear(world.Value(), {0, 0}, std::string{type} + " value at the press");
        world.Drag(press + Vector2{25, 0});
        ExpectNear(world.Value(), {0.5f, 0}, std::string{type} + " value from the new center");
        world.Release(press + Vector2{25, 0});
        ExpectNear(world.Value(), {0, 0}, std::string{type} + " released value");
        ExpectNear(world.handle->AnchoredPosition(), {0, 0}, std::string{type} + " handle centered");
        // Release resets the value and the handle but not the background, which keeps the place of
        // the last press.
        ExpectNear(world.BackgroundOnScreen(), press, std::string{type} + " background left in place");
    }
}

TEST(EnhancedOnScreenStick, ReleaseSendsZeroAndCentersTheHandle) {
    StickWorld world{{{"movementRange", 50}}};
    world.Press(world.FromCenter({30, 30}));
    world.Drag(world.FromCenter({-80, 0}));
    ExpectNear(world.Value(), {-1, 0}, "dragged");
    // The release point is still 80 units out, so the zero comes from the release itself and not
    // from where the finger was lifted.
    world.Release(world.FromCenter({-80, 0}));
    ExpectNear(world.Value(), {0, 0}, "released");
    ExpectNear(world.handle->AnchoredPosition(), {0, 0}, "handle");
    ExpectNear(world.BackgroundOnScreen(), {500, 500}, "background");
}

TEST(EnhancedOnScreenStick, BackgroundVisibilityFollowsShowOnlyWhenPressedAndShowOnStart) {
    struct Case {
        bool onlyWhenPressed;
        bool onStart;
        bool atStart;
        bool afterRelease;
    };
    const std::vector<Case> cases = {
        {false, false, true, true},
        {false, true, true, true},
        {true, false, false, false},
        {true, true, true, false},  // visible until the first release, then only while pressed
    };
    for (const Case& c : cases) {
        StickWorld world{{{"showOnlyWhenPressed", c.onlyWhenPressed}, {"showOnStart", c.onStart}}};
        // With showOnlyWhenPressed alone the background is already inactive after Load, when
        // StickWorld looks it up, so that lookup has to find inactive objects as well.
        GameObject& background = world.background->GetGameObject();
        const std::string what = fmt::format("showOnlyWhenPressed {} showOnStart {}", c.onlyWhenPressed, c.onStart);
        EXPECT_EQ(background.ActiveSelf(), c.atStart) << what;
        // Two rounds are needed because showOnStart covers just the time before the first release;
        // the second press must show the background again and the second release must hide it.
        for (int press = 0; press < 2; ++press) {
            world.Press({510, 500});
            EXPECT_TRUE(background.ActiveSelf()) << what << " pressed";
            world.Release({510, 500});
            EXPECT_EQ(background.ActiveSelf(), c.afterRelease) << what << " released";
        }
    }
}

TEST(EnhancedOnScreenStick, ControlPathComesFromEditorDataAlsoUnderTheOlderKey) {
    {
        // The inner block ends this world before the next is built, so one engine is alive at a
        // time. No movementRange is given, and 25 units giving 0.5 therefore also checks a default
        // range of 50.
        StickWorld world{{{"controlPath", "<Gamepad>/rightStick"}}};
        EXPECT_EQ(world.stick->ControlPath(), "<Gamepad>/rightStick");
        world.Press(world.FromCenter({25, 0}));
        EXPECT_EQ(InputSystem::Current().Control("<Gamepad>/rightStick").ReadValue(), Vector2(0.5f, 0));
    }
    StickWorld both{{{"internalControlPath", "<Gamepad>/leftStick"}, {"controlPath", "<Gamepad>/rightStick"}}};
    EXPECT_EQ(both.stick->ControlPath(), "<Gamepad>/leftStick");
}

TEST(EnhancedOnScreenStick, DisablingTheStickReturnsItsControlToZero) {
    StickWorld world{{{"movementRange", 50}}};
    world.Press(world.FromCenter({25, 0}));
    ExpectNear(world.Value(), {0.5f, 0}, "pressed");
    // No release follows, so disabling has to reset the control itself; otherwise it would keep
    // 0.5 with no finger down.
    world.stick->SetEnabled(false);
    ExpectNear(world.Value(), {0, 0}, "disabled");
}

// The whole path a touch takes: the event system finds the stick under the finger, the stick
// writes the control, and the movement action reads it at the next frame.
TEST(EnhancedOnScreenStick, TouchReachesTheMovementActionThroughTheEventSystem) {
    StickWorld world{{{"movementRange", 50}}};
    InputAction move{"Move", STICK_PATH};
    move.Enable();
    EventSystem& events = EventSystem::Current();

    // The press hits the stick's area, and the moves after it go to the stick that took the press.
    // The action is read after Tick, not right after the move.
    events.PointerDown(world.FromCenter({0, 0}));
    events.PointerMove(world.FromCenter({30, 40}));
    world.engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(move.Phase(), InputActionPhase::Performed);
    ExpectNear(move.ReadValue<Vector2>(), {0.6f, 0.8f}, "action value");

    events.PointerMove(world.FromCenter({600, 0}));  // far outside the touch area: still the stick's drag
    world.engine.Tick(1.0f / 60.0f);
    ExpectNear(move.ReadValue<Vector2>(), {1, 0}, "dragged outside");

    // Canceled lasts for one tick: the first tick after the release reports it, and the next
    // returns the action to Waiting.
    events.PointerUp(world.FromCenter({600, 0}));
    world.engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(move.Phase(), InputActionPhase::Canceled);
    world.engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(move.Phase(), InputActionPhase::Waiting);

    // At scale 1 the touch area spans pixels 300 to 700 on both axes. A press at {5, 5} is taken
    // by no stick, so the move after it leaves the action waiting.
    events.PointerDown({5, 5});  // outside the touch area
    events.PointerMove({60, 5});
    world.engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(move.Phase(), InputActionPhase::Waiting);
}

// StickWorld always fills in the background and handle paths, so the stick is added by hand here.
// Adding it and loading the scene succeed without the references; the first press is what throws.
TEST(EnhancedOnScreenStick, MissingReferencesFailAsErrors) {
    RegisterEngineComponents();
    RegisterInputComponents();
    SceneAssembler::RegisterComponent<EnhancedOnScreenStick>("EnhancedOnScreenStick");
    Engine engine;
    GameObject& object = engine.GetScene().CreateGameObject("Stick");
    auto& stick = object.AddComponent<EnhancedOnScreenStick>();
    engine.GetScene().Load();
    EXPECT_NE(object.GetComponent<RectTransform>(), nullptr) << "the stick brings its rectangle";
    EXPECT_THROW(stick.OnPointerDown({}), std::logic_error);
}

}  // namespace
