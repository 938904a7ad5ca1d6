#pragma once

#include "engine/math/Math.h"

namespace engine {

// One pointer (a finger or the mouse) as the UI event system hands it to handlers.
// Screen positions are in pixels from the bottom-left corner of the screen.
struct PointerEventData {
    int PointerId = 0;
    Vector2 Position{0.0f};
    Vector2 PressPosition{0.0f};
    // The move since the previous event of this pointer.
    Vector2 Delta{0.0f};
};

}  // namespace engine
