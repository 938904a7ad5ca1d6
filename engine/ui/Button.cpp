#include "engine/ui/Button.h"

#include "engine/core/SceneAssembler.h"

namespace engine {

bool Button::Press() {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    _onClick.Call();
    return true;
}

void Button::ReadEditorData(const ComponentReader& reader) {
    reader.Value("caption", _caption);
    reader.Value("interactable", _interactable);
}

}  // namespace engine
