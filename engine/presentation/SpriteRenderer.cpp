#include "engine/presentation/SpriteRenderer.h"

#include "engine/core/SceneAssembler.h"
#include "engine/presentation/ColorField.h"

namespace engine {

void SpriteRenderer::ReadEditorData(const ComponentReader& reader) {
    _color = ReadColor(reader.Fields(), "color", _color);
    reader.Value("sprite", _sprite);
}

}  // namespace engine
