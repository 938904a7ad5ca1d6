/*
 * Stores a box as two opposite corners and derives its centre, size and half size from them on
 * each call.
 */
#pragma once

#include "engine/math/Math.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 Min{0.0f};
    Vector3 Max{0.0f};

    Vector3 Center() const { return (Min + Max) * 0.5f; }
    Vector3 Size() const { return Max - Min; }
    Vector3 Extents() const { return (Max - Min) * 0.5f; }

    // Extents are half sizes: centre 5 with extent 2 spans 3 to 7.
    static Bounds FromCenterExtents(Vector3 center, Vector3 extents) { return {center - extents, center + extents}; }
};

}  // namespace engine
