/*
 * Binds each presentation component type to the name the scene assembler knows it by.
 * RegisterComponent takes the concrete type as a template argument, hence the include of every
 * component's header.
 */
#include "engine/presentation/PresentationComponents.h"

#include "engine/core/SceneAssembler.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/Light.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/presentation/ShapeRenderer.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/presentation/TrailRenderer.h"
#include "engine/presentation/VirtualCamera.h"

namespace engine {

// The names are plain strings, independent of the C++ class names: renaming a class leaves them
// unchanged, while editing a string changes the name scene data must use.
void RegisterPresentationComponents() {
    SceneAssembler::RegisterComponent<ParticleSystem>("ParticleSystem");
    SceneAssembler::RegisterComponent<AudioSource>("AudioSource");
    SceneAssembler::RegisterComponent<TrailRenderer>("TrailRenderer");
    SceneAssembler::RegisterComponent<SpriteRenderer>("SpriteRenderer");
    SceneAssembler::RegisterComponent<Camera>("Camera");
    SceneAssembler::RegisterComponent<VirtualCamera>("VirtualCamera");
    SceneAssembler::RegisterComponent<ShapeRenderer>("ShapeRenderer");
    SceneAssembler::RegisterComponent<Light>("Light");
}

}  // namespace engine
