#pragma once

namespace engine {

// Makes the engine's own component types known to the scene assembler by name.
void RegisterEngineComponents();

}  // namespace engine
