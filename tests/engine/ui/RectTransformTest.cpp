/*
 * Checks the arithmetic that ties anchors, pivot, size delta and anchored position to a
 * rectangle's local position and size, then the mapping between screen points and the rectangle's
 * plane. The layout tests read their results straight after the setters, with no scene load or
 * tick in between. The mapping tests pass either no camera, where screen and world x and y are the
 * same, or a camera whose view has a size that is easy to work out at the chosen depth.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/presentation/Camera.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Floats near 800 lie about 0.00006 apart, so this leaves room for the rounding of several steps
// of rotation or projection.
constexpr float TOLERANCE = 1e-3f;

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
}

// The order of the members matters: the objects need the engine, the child needs its parent's
// transform, and the components need their objects.
struct Layout {
    Engine engine;
    GameObject& parentObject = engine.GetScene().CreateGameObject("Parent");
    GameObject& childObject = engine.GetScene().CreateGameObject("Child", &parentObject.GetTransform());
    RectTransform& parent = parentObject.AddComponent<RectTransform>();
    RectTransform& child = childObject.AddComponent<RectTransform>();

    // A parent of 200 x 100 with its pivot at its lower-left corner.
    Layout() {
        // Local positions of the child then count from the parent's lower-left corner, so the
        // parent's center is (100, 50) and its upper-right corner (200, 100).
        parent.SetPivot({0, 0});
        parent.SetSizeDelta({200, 100});
    }
};

TEST(RectTransform, AnchoredPositionIsThePivotsOffsetFromTheAnchorReference) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Vector2 local;  // relative to the parent's pivot
        Vector2 size;
    };
    // The size is the parent's size times (anchorMax - anchorMin), plus the size delta. The local
    // position is the point at the pivot's fraction between the anchors, plus the anchored
    // position. For the inset case the width is 200 - 20 = 180, the height 100 - 10 = 90, and the
    // point halfway between the anchors is (100, 50).
    const std::vector<Case> cases = {
        {"centered point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {10, -5}, {110, 45}, {40, 20}},
        {"lower-left anchor", {0, 0}, {0, 0}, {0, 0}, {40, 20}, {10, 5}, {10, 5}, {40, 20}},
        {"upper-right anchor, pivot at the top", {1, 1}, {1, 1}, {0.5f, 1}, {40, 20}, {0, 0}, {200, 100}, {40, 20}},
        {"stretched, inset by the size delta", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {100, 50}, {180, 90}},
        {"stretched across the left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {5, 0}, {5, 0}, {100, 100}},
    };
    for (const Case& c : cases) {
        Layout layout;
        RectTransform& rect = layout.child;
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchored);
        ExpectNear(Vector2{rect.LocalPosition()}, c.local, std::string{c.what} + ": local position");
        ExpectNear(rect.AnchoredPosition(), c.anchored, std::string{c.what} + ": anchored position");
        ExpectNear(rect.Size(), c.size, std::string{c.what} + ": size");
        // The rectangle is measured from its own pivot: a pivot of (0.5, 1) and a size of 40 x 20
        // put its lower-left corner at (-20, -20).
        ExpectNear(rect.GetRect().Min, -c.pivot * c.size, std::string{c.what} + ": rectangle");
    }
}

TEST(RectTransform, LocalPositionAndAnchoredPositionAreOnePlace) {
    Layout layout;
    // The child keeps its default anchors at the parent's center (100, 50), so (30, 40) is (-70,
    // -10) from there.
    layout.child.SetLocalPosition({30, 40, 7});
    ExpectNear(layout.child.AnchoredPosition(), {-70, -10}, "from the parent's center");
    // The anchored position has no z, so setting it may change x and y only and must leave the 7
    // from above.
    layout.child.SetAnchoredPosition({0, 0});
    EXPECT_EQ(layout.child.LocalPosition(), Vector3(100, 50, 7)) << "the depth stays";
}

TEST(RectTransform, ResizingTheParentKeepsTheChildrensAnchoredPositions) {
    Layout layout;
    // Ties the child to the parent's whole right edge: no width between the anchors, the full
    // height between them.
    layout.child.SetAnchorMin({1, 0});
    layout.child.SetAnchorMax({1, 1});
    layout.child.SetSizeDelta({-10, -10});
    layout.child.SetAnchoredPosition({-15, 0});
    GameObject& grandchildObject =
        layout.engine.GetScene().CreateGameObject("Grandchild", &layout.childObject.GetTransform());
    RectTransform& grandchild = grandchildObject.AddComponent<RectTransform>();
    grandchild.SetAnchorMin({0.5f, 1});
    grandchild.SetAnchorMax({0.5f, 1});
    grandchild.SetAnchoredPosition({0, -5});

    layout.parent.SetSizeDelta({400, 300});
    ExpectNear(layout.child.AnchoredPosition(), {-15, 0}, "child");
    // x is the new right edge less 15, 400 - 15 = 385, and y is half of the new height, 300 / 2 =
    // 150.
    ExpectNear(Vector2{layout.child.LocalPosition()}, {385, 150}, "child follows the right edge");
    // There is no anchor width to add to, so the size delta of -10 is the width as it stands;
    // sizes are not clamped at zero. The height is 300 - 10 = 290.
    ExpectNear(layout.child.Size(), {-10, 290}, "child stretched with the parent");
    ExpectNear(grandchild.AnchoredPosition(), {0, -5}, "grandchild");
    // The child's center is at y = 150 and its top 145 higher, at 295; less the offset of 5 that
    // is 290.
    ExpectNear(Vector2{grandchild.GetTransform().Position()}, {385, 290}, "grandchild follows the child's top");

    // The point between the anchors moves from (400, 150) to (400, 300) with the pivot, so the
    // local position has to give way, not the anchored one.
    layout.child.SetPivot({1, 1});
    ExpectNear(layout.child.AnchoredPosition(), {-15, 0}, "a new pivot keeps the anchored position");
}

// The canvas's scale sits in the transforms, so a scaled overlay maps pixels into canvas units.
TEST(RectTransform, ScreenPointMapsIntoTheRectanglesPlaneWithTheCanvasScale) {
    struct Case {
        float scale;
        Vector2 screen;
        Vector2 local;
    };
    // The local point is the distance on the screen divided by the scale: at scale 2, (600, 260)
    // is (100, -40) pixels from (500, 300), which makes (50, -20) units.
    const std::vector<Case> cases = {
        {1, {500, 300}, {0, 0}},
        {1, {550, 280}, {50, -20}},
        {2, {500, 300}, {0, 0}},
        {2, {600, 260}, {50, -20}},
        {0.5f, {525, 290}, {50, -20}},
    };
    for (const Case& c : cases) {
        Engine engine;
        GameObject& canvas = engine.GetScene().CreateGameObject("Canvas");
        canvas.GetTransform().SetLocalScale(Vector3{c.scale});
        GameObject& element = engine.GetScene().CreateGameObject("Element", &canvas.GetTransform());
        RectTransform& rect = element.AddComponent<RectTransform>();
        // Sets the world position, so the element stands at (500, 300) whatever the scale of its
        // parent.
        element.GetTransform().SetPosition({500, 300, 0});
        Vector2 local;
        ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, c.screen, nullptr, local));
        ExpectNear(local, c.local, "scale " + std::to_string(c.scale));
        ExpectNear(
            RectTransform::WorldToScreenPoint(nullptr, element.GetTransform().TransformPoint(Vector3{c.local, 0})),
            c.screen, "back to the screen");
    }
}

TEST(RectTransform, ScreenPointOnATiltedOrEdgeOnRectangle) {
    Engine engine;
    GameObject& element = engine.GetScene().CreateGameObject("Element");
    RectTransform& rect = element.AddComponent<RectTransform>();
    element.GetTransform().SetPosition({100, 100, 0});
    element.GetTransform().SetRotation(Math::Euler(0, 60, 0));  // leaning away: x shrinks by cos 60
    Vector2 local;
    // The tilt leaves y alone, so 10 stays 10, but 25 pixels across the screen are 25 / cos 60 =
    // 50 units along the tilted plane.
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {125, 110}, nullptr, local));
    ExpectNear(local, {50, 10}, "tilted");

    // Now the plane contains the viewing direction, so even the point at the pivot has no single
    // crossing. local still holds (50, 10) from the call before, so the last check shows that a
    // failure overwrites it.
    element.GetTransform().SetRotation(Math::Euler(0, 90, 0));
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {100, 100}, nullptr, local)) << "seen edge-on";
    ExpectNear(local, {0, 0}, "a failed mapping gives zero");
}

TEST(RectTransform, CameraMapsScreenPointsThroughItsProjection) {
    Engine engine;
    GameObject& cameraObject = engine.GetScene().CreateGameObject("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetScreenSize(800, 600);
    // Half of 90 degrees has a tangent of 1, so at depth 300 the view reaches 300 units up and
    // down. 600 units on 600 pixels make one unit one pixel there.
    camera.SetFieldOfView(90);
    GameObject& element = engine.GetScene().CreateGameObject("Element");
    RectTransform& rect = element.AddComponent<RectTransform>();
    element.GetTransform().SetPosition({0, 0, 300});  // at 300 the view is 600 high and 800 wide

    Vector2 local;
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {400, 300}, &camera, local));
    ExpectNear(local, {0, 0}, "the center of the view");
    // From the screen's center (400, 300) this point is 400 pixels to the right and 150 up, which
    // are as many units at this depth.
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {800, 450}, &camera, local));
    ExpectNear(local, {400, 150}, "right edge, a quarter up");
    ExpectNear(RectTransform::WorldToScreenPoint(&camera, {400, 150, 300}), {800, 450}, "world to screen");
    // The z of a screen point is the distance in front of the camera in world units, not a value
    // scaled to 0..1.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 300}).z, 300, TOLERANCE) << "depth";

    // The ray through the screen's center would meet this plane only backwards, and such a
    // crossing does not count.
    element.GetTransform().SetPosition({0, 0, -300});
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {400, 300}, &camera, local))
        << "behind the camera";
}

TEST(RectTransform, ContainsScreenPointWithinItsRectangleEdgesIncluded) {
    Engine engine;
    GameObject& element = engine.GetScene().CreateGameObject("Element");
    RectTransform& rect = element.AddComponent<RectTransform>();
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({100, 50});
    // The rectangle now spans x 10..110 and y 10..60. Both extreme corners count as inside, while
    // a point one pixel past the right or the lower edge does not.
    element.GetTransform().SetPosition({10, 10, 0});
    EXPECT_TRUE(rect.ContainsScreenPoint({10, 10}, nullptr));
    EXPECT_TRUE(rect.ContainsScreenPoint({110, 60}, nullptr));
    EXPECT_FALSE(rect.ContainsScreenPoint({111, 30}, nullptr));
    EXPECT_FALSE(rect.ContainsScreenPoint({50, 9}, nullptr));
}

}  // namespace
