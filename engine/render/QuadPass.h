#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/GpuBuffer.h"
#include "engine/render/ScenePass.h"
#include "engine/render/VertexArray.h"

namespace engine {

struct FrameView;

// Flat, unlit quads drawn instanced: the sprites where their objects put them, and the
// particles of playing systems as round billboards facing the camera.
class QuadPass : public ScenePass {
public:
    QuadPass();

    // Each returns the draw calls made.
    int DrawSprites(const FrameView& view);
    // Blended over what is drawn, without hiding what lies behind them.
    int DrawParticles(const FrameView& view);

    std::size_t SpritesDrawn() const { return _sprites.Drawn; }
    std::size_t ParticlesDrawn() const { return _particles.Drawn; }

private:
    struct Instance {
        glm::vec4 Centre;  // xyz; w is 1 for a round quad
        glm::vec4 AxisX;   // half of it reaches the quad's right edge
        glm::vec4 AxisY;
        glm::vec4 Colour;
    };
    struct Batch {
        VertexArray Inputs;
        GpuBuffer Instances{GL_ARRAY_BUFFER};
        std::vector<Instance> Items;  // kept between frames, so gathering does not allocate
        std::size_t Drawn = 0;
    };

    void SetUp(Batch& batch);
    int Submit(Batch& batch, const FrameView& view);

    GpuBuffer _corners{GL_ARRAY_BUFFER};
    Batch _sprites;
    Batch _particles;
};

}  // namespace engine
