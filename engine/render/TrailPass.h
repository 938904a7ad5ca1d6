#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/math/Math.h"
#include "engine/render/GpuBuffer.h"
#include "engine/render/ScenePass.h"
#include "engine/render/VertexArray.h"

namespace engine {

struct FrameView;
class TrailRenderer;

// Every trail as a ribbon facing the camera through its points, narrowing and fading towards
// the oldest; all trails in one draw.
class TrailPass : public ScenePass {
public:
    TrailPass();

    // Returns the draw calls made.
    int Draw(const FrameView& view);
    std::size_t VerticesDrawn() const { return _vertices.size(); }

private:
    struct Vertex {
        Vector3 Position;
        glm::vec4 Colour;
    };

    void AddRibbon(const TrailRenderer& trail, const FrameView& view);

    GpuBuffer _buffer{GL_ARRAY_BUFFER};
    VertexArray _inputs;
    std::vector<Vertex> _vertices;  // kept between frames, so building does not allocate
};

}  // namespace engine
