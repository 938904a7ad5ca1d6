/*
 * Registers the navigation components with SceneAssembler, each under a name given as text, so
 * renaming a class does not change the name it is registered by.
 */
#include "engine/navigation/NavigationComponents.h"

#include "engine/core/SceneAssembler.h"
#include "engine/navigation/build/NavMeshSourceBox.h"
#include "engine/navigation/build/NavMeshSourceMesh.h"
#include "engine/navigation/build/NavMeshSurface.h"
#include "engine/navigation/steering/NavMeshAgent.h"

namespace engine {

void RegisterNavigationComponents() {
    SceneAssembler::RegisterComponent<NavMeshSurface>("NavMeshSurface");
    SceneAssembler::RegisterComponent<NavMeshSourceBox>("NavMeshSourceBox");
    SceneAssembler::RegisterComponent<NavMeshSourceMesh>("NavMeshSourceMesh");
    SceneAssembler::RegisterComponent<NavMeshAgent>("NavMeshAgent");
}

}  // namespace engine
