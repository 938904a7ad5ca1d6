#include "engine/ui/Text.h"

#include "engine/core/SceneAssembler.h"

namespace engine {

void Text::ReadEditorData(const ComponentReader& reader) { reader.Value("text", _text); }

}  // namespace engine
