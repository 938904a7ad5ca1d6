/*
 * Tells the scene assembler about component types in one call: four UI types are registered here
 * by template argument and name, and six other areas add theirs through functions of their own.
 */
#include "engine/assembly/EngineComponents.h"

#include "engine/ads/AdComponents.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/core/SceneAssembler.h"
#include "engine/input/InputComponents.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/presentation/PresentationComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterEngineComponents() {
    // Nothing ties the string to the class, so renaming a class leaves its registered name
    // unchanged.
    SceneAssembler::RegisterComponent<Canvas>("Canvas");
    SceneAssembler::RegisterComponent<Text>("Text");
    SceneAssembler::RegisterComponent<Button>("Button");
    SceneAssembler::RegisterComponent<Graphic>("Graphic");
    RegisterAnimationComponents();
    RegisterPresentationComponents();
    RegisterPhysicsComponents();
    RegisterAdComponents();
    RegisterInputComponents();
    RegisterNavigationComponents();
}

}  // namespace engine
