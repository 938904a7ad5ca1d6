#pragma once

#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/GpuBuffer.h"
#include "engine/render/ScenePass.h"
#include "engine/render/VertexArray.h"

namespace engine {

struct FrameView;

// The enabled shape renderers, lit by the frame's light: one instanced draw per kind of shape.
class ShapePass : public ScenePass {
public:
    ShapePass();

    // Returns the draw calls made.
    int Draw(const FrameView& view);
    // Shapes drawn by the last Draw.
    std::size_t Drawn() const { return _drawn; }

private:
    struct Instance {
        glm::mat4 Model;   // the object's placement, moved to the shape's centre
        glm::vec4 Size;    // xyz: the shape's size; w: the checker's tile
        glm::vec4 Colour;
    };
    struct Kind {
        VertexArray Inputs;
        GpuBuffer Vertices{GL_ARRAY_BUFFER};
        GpuBuffer Indices{GL_ELEMENT_ARRAY_BUFFER};
        GpuBuffer Instances{GL_ARRAY_BUFFER};
        GLsizei IndexCount = 0;
        std::vector<Instance> Batch;  // kept between frames, so gathering does not allocate
    };

    void Gather();

    static constexpr std::size_t KINDS = 4;
    std::array<Kind, KINDS> _kinds;
    GLint _capsule;
    GLint _towardsLight;
    GLint _lightColor;
    GLint _ambient;
    std::size_t _drawn = 0;
};

}  // namespace engine
