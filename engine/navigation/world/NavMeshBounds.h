#pragma once

#include "engine/math/Math.h"

namespace engine {

// An axis-aligned box given by its centre and full size, as a build area is authored.
struct NavMeshBounds {
    Vector3 Center{0.0f};
    Vector3 Size{0.0f};

    Vector3 Min() const { return Center - Size * 0.5f; }
    Vector3 Max() const { return Center + Size * 0.5f; }
    Vector3 Extents() const { return Size * 0.5f; }
};

}  // namespace engine
