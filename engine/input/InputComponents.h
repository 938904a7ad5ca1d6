#pragma once

namespace engine {

// Makes the input and UI-layout component types known to the scene assembler by name:
// "InputActionSet", "RectTransform".
void RegisterInputComponents();

}  // namespace engine
