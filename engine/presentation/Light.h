#pragma once

#include "engine/core/Component.h"
#include "engine/core/Roster.h"
#include "engine/math/Math.h"

namespace engine {

class ComponentReader;

// A directional light shining along its object's forward axis, with the ambient light that
// reaches every surface whatever way it faces.
class Light final : public Roster<Light> {
public:
    // The first enabled light; none when the scene has no light.
    static Light* Main();

    Color GetColor() const { return _color; }
    float Intensity() const { return _intensity; }
    Color Ambient() const { return _ambient; }

    // "color" [r, g, b] (white), "intensity" (1), "ambient" [r, g, b] (0.3 grey).
    void ReadEditorData(const ComponentReader& reader);

private:
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    Color _ambient{0.3f, 0.3f, 0.3f, 1.0f};
    float _intensity = 1.0f;
};

}  // namespace engine
