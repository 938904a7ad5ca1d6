#pragma once

#include "engine/core/Component.h"
#include "engine/core/Roster.h"
#include "engine/math/Math.h"

namespace engine {

class ComponentReader;

// A perspective camera looking along its forward axis. Screen points are in pixels from the
// bottom-left corner, with the depth along the view axis, in world units, as z.
class Camera final : public Roster<Camera> {
public:
    // The scene's main camera: the first enabled camera marked main, in the order they were
    // enabled; none when there is no such camera.
    static Camera* Main();

    bool IsMain() const { return _isMain; }
    void SetMain(bool isMain) { _isMain = isMain; }

    // Vertical field of view in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    void SetScreenSize(int width, int height);
    float Aspect() const { return static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight); }

    Vector3 WorldToScreenPoint(Vector3 world) const;

    // What the screen shows where nothing is drawn.
    Color BackgroundColor() const { return _backgroundColor; }

    // "main" (true), "fieldOfView" in degrees (60), "screenWidth" (1080), "screenHeight" (1920),
    // "backgroundColor" [r, g, b] (dark blue-grey).
    void ReadEditorData(const ComponentReader& reader);

private:
    Color _backgroundColor{0.10f, 0.12f, 0.16f, 1.0f};
    float _fieldOfView = 60.0f;
    int _pixelWidth = 1080;
    int _pixelHeight = 1920;
    bool _isMain = true;
};

}  // namespace engine
