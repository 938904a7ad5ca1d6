#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// A text element of the UI; holds what a player would read. The canvas draws it in its layout
// rectangle, centered from top to bottom and wrapped at the rectangle's width.
class Text final : public Component {
public:
    enum class Alignment { Left, Center, Right };

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    Color GetColor() const { return _color; }
    // The size of the letters (the font's em) in canvas units.
    float FontSize() const { return _fontSize; }
    Alignment GetAlignment() const { return _alignment; }
    bool Bold() const { return _bold; }

    // "text" (UTF-8), "color" [r, g, b(, a)] (white), "fontSize" (40, more than 0),
    // "alignment" ("Left", "Center" or "Right"; Center), "bold" (false).
    void ReadEditorData(const class ComponentReader& reader);

private:
    std::string _text;
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _fontSize = 40.0f;
    Alignment _alignment = Alignment::Center;
    bool _bold = false;
};

}  // namespace engine
