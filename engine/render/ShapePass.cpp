/*
 * Draws the shapes with instancing, one call for each kind that has something to show. The
 * constructor builds a fixed mesh per kind and records in that kind's vertex array how the mesh
 * and instance buffers feed the shader. Each Draw first sorts the current renderers into per-kind
 * batches, then uploads and draws those that are not empty. Sizing, placing and lighting happen in
 * the shaders, so a moved or resized shape changes only its instance data. A GL context must be
 * current from construction on.
 */
#include "engine/render/ShapePass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/presentation/ShapeRenderer.h"
#include "engine/render/FrameView.h"
#include "engine/render/ShapeMesh.h"

namespace engine {
namespace {

// The vertex shader's inputs, at the locations its layout gives them; the model matrix takes
// four, a column each.
enum Input : GLuint { POSITION, NORMAL, STRETCH, MODEL, SIZE = MODEL + 4, COLOR };

// A capsule of size x 1 and y 3 moves each half by 0.5 * (3 - 1) = 1, so its pole goes from 0.5 to
// 1.5 and the height is 3; with y at or below x it stays a sphere. Other shapes divide the normal
// by the size, which keeps it perpendicular to an unevenly scaled surface; the 1e-4 floor prevents
// division by zero for a flat size.
constexpr const char* VERTEX_SHADER = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in float a_stretch;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_size;
layout(location = 8) in vec4 i_color;
uniform mat4 u_viewProjection;
uniform int u_capsule;
out vec3 v_normal;
out vec3 v_world;
out vec4 v_color;
out float v_tile;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec3 local;
    vec3 normal;
    if (u_capsule != 0) {
        local = a_position * i_size.x + vec3(0.0, a_stretch * 0.5 * max(i_size.y - i_size.x, 0.0), 0.0);
        normal = a_normal;
    } else {
        local = a_position * i_size.xyz;
        normal = a_normal / max(i_size.xyz, vec3(1e-4));
    }
    vec4 world = model * vec4(local, 1.0);
    v_world = world.xyz;
    v_normal = mat3(model) * normal;
    v_color = i_color;
    v_tile = i_size.w;
    gl_Position = u_viewProjection * world;
}
)";

// The normal is normalised here because size division and interpolation change its length. The
// checker follows world x and z: with tile 2, the point x 1, z 3 is in cell (0, 1), whose odd sum
// darkens it. Alpha is written as 1, so shapes come out opaque.
constexpr const char* FRAGMENT_SHADER = R"(
precision highp float;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;
in float v_tile;
uniform vec3 u_towardsLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 colour = v_color.rgb;
    if (v_tile > 0.0) {
        vec2 cell = floor(v_world.xz / v_tile);
        if (mod(cell.x + cell.y, 2.0) >= 1.0) colour *= 0.85;
    }
    float diffuse = max(dot(normalize(v_normal), u_towardsLight), 0.0);
    o_color = vec4(colour * (u_ambient + u_lightColor * diffuse), 1.0);
}
)";

// Both the mesh set-up and the draw loop walk this list, so a shape missing here would never be
// drawn; its order is the draw order.
constexpr ShapeRenderer::Shape KIND_SHAPES[] = {ShapeRenderer::Shape::Box, ShapeRenderer::Shape::Capsule,
                                                ShapeRenderer::Shape::Sphere, ShapeRenderer::Shape::Plane};

// The enum's value is the index into _kinds, so it must stay below KINDS.
std::size_t IndexOf(ShapeRenderer::Shape shape) { return static_cast<std::size_t>(shape); }

}  // namespace

ShapePass::ShapePass()
    : ScenePass("shape", VERTEX_SHADER, FRAGMENT_SHADER),
      _capsule(_program.Uniform("u_capsule")),
      _towardsLight(_program.Uniform("u_towardsLight")),
      _lightColor(_program.Uniform("u_lightColor")),
      _ambient(_program.Uniform("u_ambient")) {
    for (ShapeRenderer::Shape shape : KIND_SHAPES) {
        Kind& kind = _kinds[IndexOf(shape)];
        const ShapeMesh mesh = ShapeMesh::Build(shape);
        // GL stores attribute pointers and the index buffer binding in the bound vertex array, so
        // this comes before them.
        kind.Inputs.Bind();
        kind.Vertices.Upload(mesh.Vertices.data(), mesh.Vertices.size() * sizeof(ShapeMesh::Vertex));
        constexpr std::size_t vertex = sizeof(ShapeMesh::Vertex);
        kind.Vertices.Attribute(POSITION, 3, vertex, offsetof(ShapeMesh::Vertex, Position));
        kind.Vertices.Attribute(NORMAL, 3, vertex, offsetof(ShapeMesh::Vertex, Normal));
        kind.Vertices.Attribute(STRETCH, 1, vertex, offsetof(ShapeMesh::Vertex, Stretch));
        constexpr std::size_t instance = sizeof(Instance);
        // A matrix input is fed as four vec4 columns: column 2 goes to location 5, 32 bytes into
        // Model.
        for (GLuint column = 0; column < 4; ++column)
            kind.Instances.Attribute(MODEL + column, 4, instance,
                                     offsetof(Instance, Model) + column * sizeof(glm::vec4), true);
        kind.Instances.Attribute(SIZE, 4, instance, offsetof(Instance, Size), true);
        kind.Instances.Attribute(COLOR, 4, instance, offsetof(Instance, Colour), true);
        kind.Indices.Upload(mesh.Indices.data(), mesh.Indices.size() * sizeof(std::uint16_t));
        kind.IndexCount = static_cast<GLsizei>(mesh.Indices.size());
    }
    VertexArray::Unbind();
}

void ShapePass::Gather() {
    for (Kind& kind : _kinds) kind.Batch.clear();
    for (const ShapeRenderer* shape : ShapeRenderer::Members()) {
        const Color colour = shape->GetColor();
        // A shape with no alpha is left out of the batch and of the Drawn count.
        if (colour.a <= 0.0f) continue;
        _kinds[IndexOf(shape->Kind())].Batch.push_back({shape->Placement(), glm::vec4{shape->Size(), shape->Tile()},
                                                        glm::vec4{colour.r, colour.g, colour.b, colour.a}});
    }
}

int ShapePass::Draw(const FrameView& view) {
    Gather();
    _drawn = 0;
    Begin(view);
    glUniform3fv(_towardsLight, 1, glm::value_ptr(view.TowardsLight));
    glUniform3fv(_lightColor, 1, glm::value_ptr(view.LightColor));
    glUniform3fv(_ambient, 1, glm::value_ptr(view.Ambient));
    // Triangles run counter-clockwise about their outward normals in the world's axes, which
    // the screen shows clockwise: x right and y up with depth going away is left-handed.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    int calls = 0;
    for (ShapeRenderer::Shape shape : KIND_SHAPES) {
        Kind& kind = _kinds[IndexOf(shape)];
        if (kind.Batch.empty()) continue;
        kind.Instances.Upload(kind.Batch.data(), kind.Batch.size() * sizeof(Instance));
        kind.Inputs.Bind();
        // The uniform belongs to the program shared by all kinds, so it is set for each one;
        // otherwise the capsule's 1 would still hold for the sphere drawn next.
        glUniform1i(_capsule, shape == ShapeRenderer::Shape::Capsule ? 1 : 0);
        glDrawElementsInstanced(GL_TRIANGLES, kind.IndexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(kind.Batch.size()));
        _drawn += kind.Batch.size();
        ++calls;
    }
    VertexArray::Unbind();
    glDisable(GL_CULL_FACE);
    return calls;
}

}  // namespace engine
