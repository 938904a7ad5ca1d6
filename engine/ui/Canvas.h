#pragma once

#include "engine/core/Component.h"
#include "engine/core/Roster.h"
#include "engine/math/Math.h"

namespace engine {

class Camera;
class ComponentReader;
class GameObject;

// The root of a screen of UI elements. Without a camera it is a screen overlay: its object
// is placed and scaled so that world units are screen pixels and its rectangle, if it has
// one, covers the screen in canvas units (pixels divided by the scale factor). With a camera
// its placement is authored and the screen mappings go through that camera. A canvas with a
// reference resolution scales with its screen so that a layout made for that resolution fits.
class Canvas final : public Roster<Canvas> {
public:
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float value);
    // The screen the canvas covers, in pixels.
    Vector2 PixelSize() const { return _pixelSize; }
    void SetPixelSize(Vector2 pixels);
    // The camera set on the canvas; none for a screen overlay.
    Camera* WorldCamera() const { return _worldCamera; }

    // Covers a screen of that many pixels: with a reference resolution (the screen size the
    // layout was made for), the scale factor becomes the largest at which the reference fits on
    // it, so nothing laid out is cut off; without one the scale factor stays.
    void FitScreen(Vector2 pixels);

    // Re-applies the overlay placement after a change of the canvas's object or rectangle.
    void RefreshLayout();

    // Whether no canvas lies above it; a nested canvas is laid out and reached through its root.
    bool IsRoot() const;

    // The nearest canvas on the object or above it.
    static Canvas* FindInParents(const GameObject& object);

    // Editor data: "scaleFactor", "pixelSize" as [w, h], "referenceResolution" as [w, h],
    // "worldCamera" (object path).
    void ReadEditorData(const ComponentReader& reader);

protected:
    void Awake() override;

private:
    float ScaleFor(Vector2 pixels) const;

    float _scaleFactor = 1.0f;
    Vector2 _pixelSize{1080.0f, 1920.0f};
    Vector2 _referenceResolution{0.0f};
    Camera* _worldCamera = nullptr;
};

}  // namespace engine
