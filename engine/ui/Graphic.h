#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class ComponentReader;

// The look of a UI element: its layout rectangle filled with a color, with rounded corners,
// or the largest circle that fits in it. The canvas draws it beneath the element's text and
// children.
class Graphic final : public Component {
public:
    enum class Shape { Rectangle, Circle };

    Shape Kind() const { return _shape; }
    Color GetColor() const { return _color; }
    // In canvas units; a radius larger than half the shorter side rounds that side fully.
    float CornerRadius() const { return _cornerRadius; }

    // "shape" ("Rectangle" or "Circle", Rectangle), "color" [r, g, b(, a)] (white),
    // "cornerRadius" (0).
    void ReadEditorData(const ComponentReader& reader);

private:
    Shape _shape = Shape::Rectangle;
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _cornerRadius = 0.0f;
};

}  // namespace engine
