/*
 * Keeps one shared filter and rewrites it in place, so a reference returned earlier follows the
 * latest mask.
 */
#include "engine/navigation/world/NavMeshFilter.h"

#include <recastnavigation/DetourNavMeshQuery.h>

namespace engine {

const dtQueryFilter& FilterFor(int areaMask) {
    // Matches the filter made below: -1 & 0xffff is 0xffff.
    static int mask = -1;
    static dtQueryFilter filter = [] {
        dtQueryFilter all;
        all.setIncludeFlags(0xffff);
        return all;
    }();
    if (areaMask != mask) {
        filter = dtQueryFilter{};
        filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
        mask = areaMask;
    }
    return filter;
}

}  // namespace engine
