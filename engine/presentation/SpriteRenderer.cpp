/*
 * Fills a sprite from its scene data, passing the current value as the fallback in the colour,
 * size and pivot reads, and fails on a size below zero.
 */
#include "engine/presentation/SpriteRenderer.h"

#include "engine/core/SceneAssembler.h"
#include "engine/presentation/ColorField.h"
#include "engine/resources/VectorField.h"

namespace engine {

void SpriteRenderer::ReadEditorData(const ComponentReader& reader) {
    _color = ReadColor(reader.Fields(), "color", _color);
    reader.Value("sprite", _sprite);
    _size = ReadVector2(reader.Fields(), "size", _size);
    // Zero passes, so a sprite may be given no area.
    if (_size.x < 0.0f || _size.y < 0.0f) reader.Fields().Fail("size", "must not be negative");
    _pivot = ReadVector2(reader.Fields(), "pivot", _pivot);
}

}  // namespace engine
