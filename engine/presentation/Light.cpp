/*
 * Reads a light's looks from editor data and picks the main light from the roster of enabled ones.
 */
#include "engine/presentation/Light.h"

#include "engine/core/SceneAssembler.h"
#include "engine/presentation/ColorField.h"

namespace engine {

Light* Light::Main() { return Members().empty() ? nullptr : Members().front(); }

void Light::ReadEditorData(const ComponentReader& reader) {
    _color = ReadColor(reader.Fields(), "color", _color);
    _ambient = ReadColor(reader.Fields(), "ambient", _ambient);
    reader.Value("intensity", _intensity);
    // Zero is allowed and leaves the colour and ambient fields as they are.
    if (_intensity < 0.0f) reader.Fields().Fail("intensity", "must not be negative");
}

}  // namespace engine
