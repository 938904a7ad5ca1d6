/*
 * Feeds pointer events to the EventSystem over a small fixed scene and compares what the handlers
 * in it write down. A press goes to the topmost raycast target under the pointer and from there to
 * the nearest handler, on the element or above it. Drags and the release of that pointer then go
 * to the same handler, wherever the pointer is. Each test builds its Screen, and with it the
 * engine, before it asks for EventSystem::Current.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Writes each event it receives as "down@x,y", "drag@x,y" or "up@x,y".
class Recorder : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    void OnPointerDown(const PointerEventData& data) override { Write("down", data); }
    void OnDrag(const PointerEventData& data) override { Write("drag", data); }
    void OnPointerUp(const PointerEventData& data) override { Write("up", data); }
    std::vector<std::string> events;

private:
    void Write(const char* kind, const PointerEventData& data) {
        // The conversion to int cuts off fractions, so the tests send whole coordinates to keep
        // the text exact.
        events.push_back(std::string{kind} + "@" + std::to_string(int(data.Position.x)) + "," +
                         std::to_string(int(data.Position.y)));
    }
};

// An overlay canvas of 1000 x 1000 pixels with two 200 x 200 panels, the second drawn over
// the first where they overlap (x 300..350). The left panel's handler sits on its
// parent, a group spanning the canvas that is no raycast target itself.
struct Screen {
    // Members are built in the order of declaration, so the engine comes first and parents come
    // before children. Right is created after LeftGroup under the same parent, which is what draws
    // it on top; swapping them would turn the overlap around.
    Engine engine;
    GameObject& canvasObject = engine.GetScene().CreateGameObject("Canvas");
    GameObject& leftGroup = engine.GetScene().CreateGameObject("LeftGroup", &canvasObject.GetTransform());
    GameObject& left = engine.GetScene().CreateGameObject("Left", &leftGroup.GetTransform());
    GameObject& right = engine.GetScene().CreateGameObject("Right", &canvasObject.GetTransform());
    Recorder& leftHandler = leftGroup.AddComponent<Recorder>();
    Recorder& rightHandler = right.AddComponent<Recorder>();

    Screen() {
        auto& canvas = canvasObject.AddComponent<Canvas>();
        canvasObject.AddComponent<RectTransform>();
        canvas.SetPixelSize({1000, 1000});
        auto& group = leftGroup.AddComponent<RectTransform>();  // spans the canvas, catches nothing itself
        // Anchors in opposite corners and a size delta of zero make the group exactly as large as
        // its parent.
        group.SetAnchorMin({0, 0});
        group.SetAnchorMax({1, 1});
        group.SetSizeDelta({0, 0});
        // Without this the group would be hit at (900, 900), where the first test expects the
        // canvas.
        group.SetRaycastTarget(false);
        Panel(left, {250, 500});
        Panel(right, {400, 500});
        engine.GetScene().Load();
    }

    // With both anchors at (0, 0) the center counts from the canvas's lower-left corner. A center
    // of 250 and a width of 200 span x 150..350, and a center of 400 spans 300..500.
    static void Panel(GameObject& object, Vector2 center) {
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetSizeDelta({200, 200});
        rect.SetAnchoredPosition(center);
    }
};

TEST(EventSystem, PressGoesToTheTopmostTargetsNearestHandler) {
    Screen screen;
    EventSystem& events = EventSystem::Current();
    EXPECT_EQ(events.RaycastTarget({325, 500}), &screen.right) << "the later element is on top";
    // x = 175 lies in the left panel only, and the point below lies in neither panel, so the
    // canvas itself is hit there.
    EXPECT_EQ(events.RaycastTarget({175, 500}), &screen.left);
    EXPECT_EQ(events.RaycastTarget({900, 900}), &screen.canvasObject);

    // The group is skipped as a hit but can still handle what hits its child: the search for a
    // handler climbs from Left to LeftGroup.
    events.PointerDown({175, 450});
    events.PointerUp({175, 450});
    events.PointerDown({325, 500});
    events.PointerUp({325, 500});
    EXPECT_EQ(screen.leftHandler.events, (std::vector<std::string>{"down@175,450", "up@175,450"}))
        << "found on the parent";
    EXPECT_EQ(screen.rightHandler.events, (std::vector<std::string>{"down@325,500", "up@325,500"}));
}

TEST(EventSystem, DragAndReleaseFollowThePressWhereverThePointerGoes) {
    Screen screen;
    EventSystem& events = EventSystem::Current();
    events.PointerDown({175, 500});
    events.PointerMove({175, 500});  // not moved: nothing
    events.PointerMove({450, 500});  // over the other panel: still the pressed one
    events.PointerMove({990, 10});
    EXPECT_TRUE(events.IsPressed());
    // The release carries its own position, and the step from (990, 10) to (990, 20) is not
    // reported as a drag.
    events.PointerUp({990, 20});
    EXPECT_FALSE(events.IsPressed());
    events.PointerMove({175, 500});  // released: nothing
    EXPECT_EQ(screen.leftHandler.events,
              (std::vector<std::string>{"down@175,500", "drag@450,500", "drag@990,10", "up@990,20"}));
    EXPECT_TRUE(screen.rightHandler.events.empty());
}

TEST(EventSystem, PointersAreTrackedApart) {
    Screen screen;
    EventSystem& events = EventSystem::Current();
    events.PointerDown({175, 500}, 0);
    events.PointerDown({450, 500}, 1);
    events.PointerMove({185, 500}, 0);
    // Pointer 0 drags once before and once after this release, which must end the press of pointer
    // 1 alone.
    events.PointerUp({450, 500}, 1);
    events.PointerMove({195, 500}, 0);
    EXPECT_EQ(screen.leftHandler.events, (std::vector<std::string>{"down@175,500", "drag@185,500", "drag@195,500"}));
    EXPECT_EQ(screen.rightHandler.events, (std::vector<std::string>{"down@450,500", "up@450,500"}));
}

TEST(EventSystem, InactiveNonTargetAndDisabledElementsLetThePressThrough) {
    Screen screen;
    EventSystem& events = EventSystem::Current();
    // (325, 500) lies in both panels, so the left one is hit as soon as the right one drops out,
    // here by being inactive and below by being no raycast target.
    screen.right.SetActive(false);
    EXPECT_EQ(events.RaycastTarget({325, 500}), &screen.left);
    screen.right.SetActive(true);
    screen.right.GetComponent<RectTransform>()->SetRaycastTarget(false);
    EXPECT_EQ(events.RaycastTarget({325, 500}), &screen.left);
    screen.right.GetComponent<RectTransform>()->SetRaycastTarget(true);

    // A disabled handler does not take its element out of the raycast. The right panel is still
    // hit, so the press is neither delivered to it nor handed on to the left panel beneath.
    screen.rightHandler.SetEnabled(false);
    events.PointerDown({325, 500});
    events.PointerUp({325, 500});
    EXPECT_TRUE(screen.rightHandler.events.empty()) << "a disabled handler receives nothing";
    EXPECT_TRUE(screen.leftHandler.events.empty()) << "the topmost target blocks what lies below it";
}

TEST(EventSystem, ElementDestroyedWhilePressedGetsNoMoreEvents) {
    Screen screen;
    EventSystem& events = EventSystem::Current();
    events.PointerDown({450, 500});
    // From here on screen.right and screen.rightHandler must not be read. The test therefore asks
    // the event system alone, which has to get through the move and the release and end up not
    // pressed.
    screen.engine.GetScene().Destroy(screen.right);
    screen.engine.Tick(1.0f / 60.0f);
    events.PointerMove({460, 500});
    events.PointerUp({460, 500});
    EXPECT_FALSE(events.IsPressed());
}

}  // namespace
