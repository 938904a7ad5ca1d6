#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Roster.h"
#include "engine/math/Math.h"

namespace engine {

class ComponentReader;

// A flat image in the world, tinted by its colour: a rectangle of its size in the object's
// local x-y plane, placed so that the pivot (fractions of the size) sits at the object's origin.
class SpriteRenderer final : public Roster<SpriteRenderer> {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    const std::string& Sprite() const { return _sprite; }
    Vector2 Size() const { return _size; }
    Vector2 Pivot() const { return _pivot; }

    // "color" [r, g, b(, a)] (white), "sprite" (name), "size" [w, h] (1, 1), "pivot" [x, y]
    // (0.5, 0.5).
    void ReadEditorData(const ComponentReader& reader);

private:
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string _sprite;
    Vector2 _size{1.0f};
    Vector2 _pivot{0.5f};
};

}  // namespace engine
