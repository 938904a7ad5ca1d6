/*
 * Reads a graphic's shape, colour and corner radius from editor data, reporting an unknown shape
 * name or a negative radius through Fail.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneAssembler.h"
#include "engine/presentation/ColorField.h"

namespace engine {

void Graphic::ReadEditorData(const ComponentReader& reader) {
    const AssetReader& fields = reader.Fields();
    if (fields.Has("shape")) {
        const auto name = fields.Required<std::string>("shape");
        if (name == "Rectangle")
            _shape = Shape::Rectangle;
        else if (name == "Circle")
            _shape = Shape::Circle;
        else
            fields.Fail("shape", "must be Rectangle or Circle, not '" + name + "'");
    }
    _color = ReadColor(fields, "color", _color);
    reader.Value("cornerRadius", _cornerRadius);
    // No upper limit is checked, since a radius beyond half the shorter side just rounds that side
    // fully.
    if (_cornerRadius < 0.0f) fields.Fail("cornerRadius", "must not be negative");
}

}  // namespace engine
