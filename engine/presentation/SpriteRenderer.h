#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class ComponentReader;

// A flat image in the world, tinted by its colour.
class SpriteRenderer final : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    const std::string& Sprite() const { return _sprite; }

    // "color" [r, g, b(, a)] (white), "sprite" (name).
    void ReadEditorData(const ComponentReader& reader);

private:
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string _sprite;
};

}  // namespace engine
