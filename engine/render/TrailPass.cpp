/*
 * Builds the ribbons of all trails on the CPU each frame and draws them together. Draw empties the
 * shared vertex list, has AddRibbon append to it for each trail with at least two points, and
 * uploads the result. The shaders only project the positions and pass the colours on.
 */
#include "engine/render/TrailPass.h"

#include <algorithm>

#include "engine/presentation/TrailRenderer.h"
#include "engine/render/FrameView.h"

namespace engine {
namespace {

// The vertex shader's inputs, at the locations its layout gives them.
enum Input : GLuint { POSITION, COLOR };

constexpr const char* VERTEX_SHADER = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

constexpr const char* FRAGMENT_SHADER = R"(
precision highp float;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() { o_color = v_color; }
)";

}  // namespace

TrailPass::TrailPass() : ScenePass("trail", VERTEX_SHADER, FRAGMENT_SHADER) {
    _inputs.Bind();
    _buffer.Attribute(POSITION, 3, sizeof(Vertex), offsetof(Vertex, Position));
    _buffer.Attribute(COLOR, 4, sizeof(Vertex), offsetof(Vertex, Colour));
    VertexArray::Unbind();
}

void TrailPass::AddRibbon(const TrailRenderer& trail, const FrameView& view) {
    const auto& points = trail.Points();
    // The floor keeps the division below defined for a trail time of zero.
    const float life = std::max(trail.Time(), 1e-4f);
    const Color c = trail.GetColor();
    // Each point's two edges: across the ribbon's direction there, as the camera sees it.
    const auto edges = [&](std::size_t i, Vertex& left, Vertex& right) {
        // The direction runs from the previous point to the next; an end point stands in for its
        // missing neighbour.
        const Vector3 along = points[std::min(i + 1, points.size() - 1)].Position - points[i == 0 ? 0 : i - 1].Position;
        const Vector3 across = Math::Normalize(Math::Cross(along, view.CameraPosition - points[i].Position));
        // With a life of 2, a point 0.5 old gives 0.75, which scales both width and alpha.
        const float young = std::clamp(1.0f - static_cast<float>(view.Time - points[i].Time) / life, 0.0f, 1.0f);
        const Vector3 half = across * (0.5f * trail.Width() * young);
        const glm::vec4 colour{c.r, c.g, c.b, c.a * young};
        left = {points[i].Position - half, colour};
        right = {points[i].Position + half, colour};
    };
    Vertex left0, right0, left1, right1;
    edges(0, left0, right0);
    for (std::size_t i = 1; i < points.size(); ++i) {
        edges(i, left1, right1);
        // Two separate triangles per segment, so 3 points give 12 vertices and trails stay
        // unconnected within one draw. Neighbouring segments share an edge, which leaves no gap at
        // bends.
        _vertices.insert(_vertices.end(), {left0, right0, right1, left0, right1, left1});
        left0 = left1;
        right0 = right1;
    }
}

int TrailPass::Draw(const FrameView& view) {
    _vertices.clear();
    for (const TrailRenderer* trail : TrailRenderer::Members())
        if (trail->Points().size() >= 2) AddRibbon(*trail, view);
    if (_vertices.empty()) return 0;
    _buffer.Upload(_vertices.data(), _vertices.size() * sizeof(Vertex));
    Begin(view);
    _inputs.Bind();
    // Ribbons leave the depth buffer unchanged, so they do not hide what is drawn later. The mask
    // must be restored, since glClear obeys it too.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glDepthMask(GL_TRUE);
    VertexArray::Unbind();
    return 1;
}

}  // namespace engine
