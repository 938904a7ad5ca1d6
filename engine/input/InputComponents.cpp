/*
 * Ties component classes to the string names under which the scene assembler registers them.
 */
#include "engine/input/InputComponents.h"

#include "engine/core/SceneAssembler.h"
#include "engine/input/InputActionSet.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RegisterInputComponents() {
    SceneAssembler::RegisterComponent<InputActionSet>("InputActionSet");
    SceneAssembler::RegisterComponent<RectTransform>("RectTransform");
}

}  // namespace engine
