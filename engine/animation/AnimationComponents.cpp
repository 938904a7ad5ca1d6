/*
 * Ties a type to the name by which the scene assembler finds it.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneAssembler.h"

namespace engine {

void RegisterAnimationComponents() { SceneAssembler::RegisterComponent<Animator>("Animator"); }

}  // namespace engine
