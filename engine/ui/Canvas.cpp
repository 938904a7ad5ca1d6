#include "engine/ui/Canvas.h"

#include "engine/core/SceneAssembler.h"

namespace engine {

void Canvas::ReadEditorData(const ComponentReader& reader) { reader.Value("scaleFactor", _scaleFactor); }

}  // namespace engine
