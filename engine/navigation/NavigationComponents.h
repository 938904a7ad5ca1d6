#pragma once

namespace engine {

// Makes the navigation components buildable from editor data: "NavMeshSurface",
// "NavMeshSourceBox", "NavMeshSourceMesh" and "NavMeshAgent".
void RegisterNavigationComponents();

}  // namespace engine
