#pragma once

#include "engine/math/Math.h"
#include "engine/render/QuadPass.h"
#include "engine/render/ShapePass.h"
#include "engine/render/TrailPass.h"

namespace engine {

class Camera;

// Draws the loaded scene as a camera sees it, from the components' state, changing none:
// shapes lit by the scene's light, health-bar sprites, trails, then particles. Made and used
// with the window's context current; a frame allocates nothing once its batches have grown.
class SceneRenderer {
public:
    struct Counts {
        int DrawCalls = 0;
        std::size_t Shapes = 0;
        std::size_t Sprites = 0;
        std::size_t Particles = 0;
        std::size_t TrailVertices = 0;
    };

    static constexpr Color DEFAULT_BACKGROUND{0.10f, 0.12f, 0.16f, 1.0f};

    SceneRenderer() = default;

    // Over the whole drawable of that size in pixels.
    void Draw(const Camera& camera, int width, int height);
    // Only the background, where there is no camera to draw from.
    void Clear(int width, int height, Color background = DEFAULT_BACKGROUND);
    // What the last Draw submitted.
    const Counts& LastFrame() const { return _counts; }

private:
    ShapePass _shapes;
    QuadPass _quads;
    TrailPass _trails;
    Counts _counts;
};

}  // namespace engine
