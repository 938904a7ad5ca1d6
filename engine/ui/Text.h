#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// A text element of the UI; holds what a player would read.
class Text final : public Component {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    void ReadEditorData(const class ComponentReader& reader);

private:
    std::string _text;
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
