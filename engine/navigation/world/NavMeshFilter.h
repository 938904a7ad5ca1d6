#pragma once

class dtQueryFilter;

namespace engine {

// The Detour filter that passes the polygons of the area mask. Every agent and query asks for
// one each frame, mostly with the same mask, so it is made once per mask change; only the main
// thread queries the world.
const dtQueryFilter& FilterFor(int areaMask);

}  // namespace engine
