#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"

namespace engine {

bool Button::Press() {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    _onClick.Call();
    for (const Binding& binding : _bindings)
        if (binding.Target && !binding.Target->IsDestroyed()) binding.Target->SendMessage(binding.Method);
    return true;
}

void Button::ReadEditorData(const ComponentReader& reader) {
    reader.Value("caption", _caption);
    reader.Value("interactable", _interactable);
    // "onClick": [{"target": "<object path>", "method": "<name>"}], called by name on the target.
    const auto bindings = reader.Fields().Array("onClick", false);
    _bindings.resize(bindings.size());
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        _bindings[i].Method = bindings[i].Required<std::string>("method");
        reader.Nested(bindings[i]).LinkObject(bindings[i].Required<std::string>("target"), _bindings[i].Target, "target");
    }
}

}  // namespace engine
