/*
 * Gathers sprites and particles into lists of instances and draws each list with one instanced
 * call over a shared unit square. Both kinds reduce to the same record of centre, two axes and
 * colour, so one shader serves both, with the centre's w choosing between a square and a soft
 * disc. Each Draw method refills its own batch, and Submit uploads it, sets the program for the
 * frame and draws it. Buffer and vertex array calls need the GL context current.
 */
#include "engine/render/QuadPass.h"

#include "engine/core/Transform.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/render/FrameView.h"
#include "engine/render/UnitSquare.h"

namespace engine {
namespace {

// The vertex shader's inputs, at the locations its layout gives them.
enum Input : GLuint { CORNER, CENTRE, AXIS_X, AXIS_Y, COLOR };

// Carries no #version line, since ShaderProgram puts one in front. The instance inputs must keep
// the locations of Input and the layout of Instance.
constexpr const char* VERTEX_SHADER = R"(
precision highp float;
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_centre;
layout(location = 2) in vec4 i_axisX;
layout(location = 3) in vec4 i_axisY;
layout(location = 4) in vec4 i_color;
uniform mat4 u_viewProjection;
out vec2 v_corner;
out vec4 v_color;
out float v_round;
void main() {
    vec3 world = i_centre.xyz + i_axisX.xyz * a_corner.x + i_axisY.xyz * a_corner.y;
    v_corner = a_corner;
    v_color = i_color;
    v_round = i_centre.w;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// In a round quad r is 0 at the centre and 1 at a distance of 0.5 in corner units. Alpha holds up
// to r = 0.5 and then fades, halved at 0.75; beyond 1 the fragment is discarded, so the quad's
// corners write neither colour nor depth.
constexpr const char* FRAGMENT_SHADER = R"(
precision highp float;
in vec2 v_corner;
in vec4 v_color;
in float v_round;
layout(location = 0) out vec4 o_color;
void main() {
    float alpha = v_color.a;
    if (v_round > 0.5) {
        float r = 2.0 * length(v_corner);
        if (r > 1.0) discard;
        alpha *= 1.0 - smoothstep(0.5, 1.0, r);
    }
    o_color = vec4(v_color.rgb, alpha);
}
)";

glm::vec4 Rgba(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

QuadPass::QuadPass() : ScenePass("quad", VERTEX_SHADER, FRAGMENT_SHADER) {
    _corners.Upload(UnitSquare::CORNERS, sizeof(UnitSquare::CORNERS));
    SetUp(_sprites);
    SetUp(_particles);
}

// The vertex array is bound first because Attribute records into whichever one is bound. It
// records the buffer object rather than its storage, so later uploads may grow the storage without
// repeating this.
void QuadPass::SetUp(Batch& batch) {
    batch.Inputs.Bind();
    _corners.Attribute(CORNER, 2, 2 * sizeof(float), 0);
    constexpr std::size_t stride = sizeof(Instance);
    batch.Instances.Attribute(CENTRE, 4, stride, offsetof(Instance, Centre), true);
    batch.Instances.Attribute(AXIS_X, 4, stride, offsetof(Instance, AxisX), true);
    batch.Instances.Attribute(AXIS_Y, 4, stride, offsetof(Instance, AxisY), true);
    batch.Instances.Attribute(COLOR, 4, stride, offsetof(Instance, Colour), true);
    VertexArray::Unbind();
}

int QuadPass::DrawSprites(const FrameView& view) {
    _sprites.Items.clear();
    for (const SpriteRenderer* sprite : SpriteRenderer::Members()) {
        const Color colour = sprite->GetColor();
        // Fully transparent sprites are left out of both the draw and the count.
        if (colour.a <= 0.0f) continue;
        const glm::mat4 model = sprite->GetTransform().LocalToWorldMatrix();
        const Vector2 size = sprite->Size();
        // From the object's origin to the quad's middle, in local units. A pivot of (0, 0.5) with
        // size (2, 1) gives (1, 0), which puts the left edge on the origin; the model matrix then
        // turns and scales it.
        const Vector2 offset = (Vector2{0.5f} - sprite->Pivot()) * size;
        _sprites.Items.push_back({glm::vec4{Vector3{model * glm::vec4{offset, 0.0f, 1.0f}}, 0.0f}, model[0] * size.x,
                                  model[1] * size.y, Rgba(colour)});
    }
    return Submit(_sprites, view);
}

int QuadPass::DrawParticles(const FrameView& view) {
    _particles.Items.clear();
    for (const ParticleSystem* system : ParticleSystem::Members()) {
        if (!system->IsPlaying()) continue;
        for (int i = 0; i < system->Count(); ++i) {
            const ParticleSystem::Particle particle = system->ParticleAt(i);
            if (!particle.Alive) continue;
            // The camera's right and up axes keep the quad facing the viewer, and Size is its full
            // width in world units.
            _particles.Items.push_back({glm::vec4{particle.Position, 1.0f},
                                        glm::vec4{view.CameraRight * particle.Size, 0.0f},
                                        glm::vec4{view.CameraUp * particle.Size, 0.0f}, Rgba(particle.Colour)});
        }
    }
    // Particles write no depth, so one does not cut off another behind it. The mask is global GL
    // state and also governs depth clears, so it must be turned on again.
    glDepthMask(GL_FALSE);
    const int calls = Submit(_particles, view);
    glDepthMask(GL_TRUE);
    return calls;
}

int QuadPass::Submit(Batch& batch, const FrameView& view) {
    // Set before the early return, so a frame without items reports 0 instead of the previous
    // count.
    batch.Drawn = batch.Items.size();
    if (batch.Items.empty()) return 0;
    batch.Instances.Upload(batch.Items.data(), batch.Items.size() * sizeof(Instance));
    Begin(view);
    batch.Inputs.Bind();
    glDrawArraysInstanced(GL_TRIANGLES, 0, UnitSquare::CORNER_COUNT, static_cast<GLsizei>(batch.Items.size()));
    VertexArray::Unbind();
    return 1;
}

}  // namespace engine
