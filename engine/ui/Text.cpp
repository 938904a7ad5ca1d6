/*
 * Reads a text element's content and look from editor data, refusing an unknown alignment name or
 * a font size that is not positive.
 */
#include "engine/ui/Text.h"

#include "engine/core/SceneAssembler.h"
#include "engine/presentation/ColorField.h"

namespace engine {
namespace {

Text::Alignment ReadAlignment(const AssetReader& fields, Text::Alignment fallback) {
    if (!fields.Has("alignment")) return fallback;
    const auto name = fields.Required<std::string>("alignment");
    if (name == "Left") return Text::Alignment::Left;
    if (name == "Center") return Text::Alignment::Center;
    if (name == "Right") return Text::Alignment::Right;
    // The names are matched exactly, case included. No return follows, so this relies on Fail not
    // returning.
    fields.Fail("alignment", "must be Left, Center or Right, not '" + name + "'");
}

}  // namespace

void Text::ReadEditorData(const ComponentReader& reader) {
    const AssetReader& fields = reader.Fields();
    reader.Value("text", _text);
    _color = ReadColor(fields, "color", _color);
    reader.Value("fontSize", _fontSize);
    // The negated test also catches NaN, which `_fontSize <= 0.0f` would let through.
    if (!(_fontSize > 0.0f)) fields.Fail("fontSize", "must be more than 0");
    _alignment = ReadAlignment(fields, _alignment);
    reader.Value("bold", _bold);
}

}  // namespace engine
