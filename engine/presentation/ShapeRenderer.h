#pragma once

#include "engine/core/Component.h"
#include "engine/core/Roster.h"
#include "engine/math/Math.h"

namespace engine {

class ComponentReader;

// A simple solid that shows its object: a box, a capsule standing along the local y axis, a
// sphere or a plane facing local +y, centred at `Center` in the object's own space.
class ShapeRenderer final : public Roster<ShapeRenderer> {
public:
    enum class Shape { Box, Capsule, Sphere, Plane };

    Shape Kind() const { return _shape; }
    void SetKind(Shape shape) { _shape = shape; }
    // The extents along the local axes; a capsule is `Size.x` across and `Size.y` tall, and a
    // plane's y is ignored.
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size) { _size = size; }
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { _center = center; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // The side of a checkered pattern laid over the shape in world x and z; 0 is plain.
    float Tile() const { return _tile; }

    // "shape" ("Box", "Capsule", "Sphere" or "Plane"), "size" [x, y, z] (1, 1, 1), "center"
    // [x, y, z] (0), "color" [r, g, b(, a)] (white), "tile" (0).
    void ReadEditorData(const ComponentReader& reader);

private:
    Shape _shape = Shape::Box;
    Vector3 _size{1.0f};
    Vector3 _center{0.0f};
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _tile = 0.0f;
};

}  // namespace engine
