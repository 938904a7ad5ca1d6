#pragma once

#include "engine/math/Math.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 Min{0.0f};
    Vector3 Max{0.0f};

    // Extents are half sizes: centre 5 with extent 2 spans 3 to 7.
    static Bounds FromCenterExtents(Vector3 center, Vector3 extents) { return {center - extents, center + extents}; }
};

}  // namespace engine
