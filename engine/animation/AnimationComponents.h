#pragma once

namespace engine {

// Makes the animation component types known to the scene assembler by name: "Animator".
void RegisterAnimationComponents();

}  // namespace engine
