/*
 * Looks the action up by its stored name on each call and keeps no pointer, so the result follows
 * the engine running then.
 */
#include "engine/input/InputActionReference.h"

#include "engine/core/SceneAssembler.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputAction* InputActionReference::Action() const {
    if (!IsSet()) return nullptr;
    return InputSystem::Current().FindAction(_actionName);
}

void InputActionReference::Read(const ComponentReader& reader, const std::string& key) {
    reader.Value(key, _actionName);
}

}  // namespace engine
