#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/presentation/ShapeRenderer.h"

namespace engine {

// The unit mesh of a shape kind, which the shape shader sizes per instance: a box and a plane
// of side 1 and a sphere of diameter 1 are scaled by the size; a capsule is a sphere of
// diameter 1 cut at its equator, whose halves move apart along y by `Stretch` times half the
// straight part, so that its ends stay round at any height.
struct ShapeMesh {
    struct Vertex {
        Vector3 Position;
        Vector3 Normal;
        float Stretch;  // -1 for the lower half of a capsule, +1 for the upper, else 0
    };

    // Every triangle runs counter-clockwise about its outward normal (cross(b - a, c - a)
    // points out of the shape).
    static ShapeMesh Build(ShapeRenderer::Shape shape);

    std::vector<Vertex> Vertices;
    std::vector<std::uint16_t> Indices;
};

}  // namespace engine
