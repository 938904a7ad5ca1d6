#pragma once

#include <epoxy/gl.h>

namespace engine {

// Two triangles of the unit square around its centre: the corners of instanced quads, which
// their instances stretch and place.
struct UnitSquare {
    static constexpr float CORNERS[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    static constexpr GLsizei CORNER_COUNT = 6;
};

}  // namespace engine
