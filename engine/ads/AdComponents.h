#pragma once

namespace engine {

// Makes the ad service's component types known to the scene assembler by name.
void RegisterAdComponents();

}  // namespace engine
