/*
 * Ties each navigation component type to the name under which SceneAssembler looks it up, so scene
 * data naming one of them can be built once this has run.
 */
#include "engine/navigation/NavigationComponents.h"

#include "engine/core/SceneAssembler.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSourceBox.h"
#include "engine/navigation/NavMeshSourceMesh.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

// The strings are the names used in editor data, so changing one breaks scenes that use it.
void RegisterNavigationComponents() {
    SceneAssembler::RegisterComponent<NavMeshSurface>("NavMeshSurface");
    SceneAssembler::RegisterComponent<NavMeshSourceBox>("NavMeshSourceBox");
    SceneAssembler::RegisterComponent<NavMeshSourceMesh>("NavMeshSourceMesh");
    SceneAssembler::RegisterComponent<NavMeshAgent>("NavMeshAgent");
}

}  // namespace engine
