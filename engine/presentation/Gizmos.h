#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Scene;

// Debug shapes drawn during a debug-drawing pass; the last pass's shapes stay readable.
class Gizmos {
public:
    enum class Shape { Cube, Sphere };
    struct Drawn {
        Shape Kind;
        Vector3 Center;
        Vector3 Size;  // a cube's edges, or a sphere's radius in x
        Color Colour;
    };

    static void SetColor(Color color);
    static void DrawCube(Vector3 center, Vector3 size);
    static void DrawSphere(Vector3 center, float radius);

    static void BeginPass();
    // A debug-drawing pass over the scene's active components; its shapes replace the last pass's.
    static void DrawScene(Scene& scene);
    static const std::vector<Drawn>& LastPass();
};

}  // namespace engine
