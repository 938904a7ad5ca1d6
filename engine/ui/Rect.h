#pragma once

#include "engine/math/Math.h"

namespace engine {

// An axis-aligned rectangle in a layout rectangle's own plane.
struct Rect {
    Vector2 Min{0.0f};
    Vector2 Size{0.0f};

    Vector2 Max() const { return Min + Size; }
    Vector2 Center() const { return Min + Size * 0.5f; }
    // Edges included, as a touch on the border still lands on the element.
    bool Contains(Vector2 point) const {
        const Vector2 max = Max();
        return point.x >= Min.x && point.y >= Min.y && point.x <= max.x && point.y <= max.y;
    }
};

}  // namespace engine
