#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Roster.h"
#include "engine/math/Math.h"

namespace engine {

class Animator;
class ComponentReader;
class PoseSet;

// A simple solid that shows its object: a box, a capsule standing along the local y axis, a
// sphere or a plane facing local +y, centred at `Center` in the object's own space. A shape
// that follows an animator shows the pose of its state from a pose set, tipped about a pivot
// above the feet of the animator's object; only the drawing moves, the character plays as it
// stands.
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
    // Where the shape's centre and axes stand in the world now, posed.
    glm::mat4 Placement() const;

    // "shape" ("Box", "Capsule", "Sphere" or "Plane"), "size" [x, y, z] (1, 1, 1), "center"
    // [x, y, z] (0), "color" [r, g, b(, a)] (white), "tile" (0); to follow an animator,
    // "animator" (an object path), "poses" (the resource path of a PoseSet) and "pivot" (the
    // height above the animator's object about which the poses tip, 0).
    void ReadEditorData(const ComponentReader& reader);

protected:
    // A pose naming a state that the animator's controller lacks is an error, which the scene
    // logs at the shape's creation.
    void Awake() override;

private:
    // The placement carried into the pose of the animator's state, when it has one.
    glm::mat4 Posed(const glm::mat4& placed) const;

    Shape _shape = Shape::Box;
    Vector3 _size{1.0f};
    Vector3 _center{0.0f};
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _tile = 0.0f;
    // In the shape itself, not in a component of its own: every enemy has one, and memory
    // between the enemies' parts slows every frame.
    Animator* _animator = nullptr;
    PoseSet* _poses = nullptr;
    float _pivot = 0.0f;
    // Bit i: the controller's state i has a pose; a shape at rest is drawn without asking more.
    std::uint32_t _posedStates = 0;
};

}  // namespace engine
