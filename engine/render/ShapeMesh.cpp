#include "engine/render/ShapeMesh.h"

#include <cmath>

namespace engine {
namespace {

constexpr int SLICES = 24;
constexpr int STACKS = 12;  // even, so that a capsule is cut at a ring
constexpr float PI = 3.14159265f;

// Where a vertex ends up on a capsule one unit taller than wide, where the halves are apart.
Vector3 Placed(const ShapeMesh::Vertex& v) { return v.Position + Vector3{0.0f, 0.5f * v.Stretch, 0.0f}; }

class Builder {
public:
    explicit Builder(ShapeMesh& mesh) : _mesh(mesh) {}

    std::uint16_t Add(Vector3 position, Vector3 normal, float stretch = 0.0f) {
        _mesh.Vertices.push_back({position, normal, stretch});
        return static_cast<std::uint16_t>(_mesh.Vertices.size() - 1);
    }

    // Turns the triangle to face its vertices' normals and leaves out one without area (at a pole).
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const ShapeMesh::Vertex& va = _mesh.Vertices[a];
        const ShapeMesh::Vertex& vb = _mesh.Vertices[b];
        const ShapeMesh::Vertex& vc = _mesh.Vertices[c];
        const Vector3 face = glm::cross(Placed(vb) - Placed(va), Placed(vc) - Placed(va));
        if (glm::dot(face, face) < 1e-12f) return;
        const bool outward = glm::dot(face, va.Normal + vb.Normal + vc.Normal) > 0.0f;
        _mesh.Indices.insert(_mesh.Indices.end(), {a, outward ? b : c, outward ? c : b});
    }

    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // One face of a box or a plane: the square of side 1 across the two axes, at half a unit
    // along the normal (none for a plane).
    void Face(Vector3 normal, Vector3 u, Vector3 v, float offset) {
        const Vector3 centre = normal * offset;
        const std::uint16_t a = Add(centre - 0.5f * u - 0.5f * v, normal);
        const std::uint16_t b = Add(centre + 0.5f * u - 0.5f * v, normal);
        const std::uint16_t c = Add(centre + 0.5f * u + 0.5f * v, normal);
        const std::uint16_t d = Add(centre - 0.5f * u + 0.5f * v, normal);
        Quad(a, b, c, d);
    }

    // Rings of latitude from the top pole down; each ring is given with its stretch.
    void Rings(bool capsule) {
        std::vector<std::pair<int, float>> rings;
        for (int k = 0; k <= STACKS; ++k) {
            const float stretch = 2 * k < STACKS ? 1.0f : (2 * k > STACKS ? -1.0f : 0.0f);
            if (capsule && stretch == 0.0f) {
                rings.emplace_back(k, 1.0f);  // the equator twice: the straight part lies between
                rings.emplace_back(k, -1.0f);
            } else {
                rings.emplace_back(k, capsule ? stretch : 0.0f);
            }
        }
        const auto first = static_cast<std::uint16_t>(_mesh.Vertices.size());
        for (const auto& [k, stretch] : rings) {
            const float latitude = PI * (0.5f - static_cast<float>(k) / static_cast<float>(STACKS));
            for (int j = 0; j <= SLICES; ++j) {
                const float longitude = 2.0f * PI * static_cast<float>(j) / static_cast<float>(SLICES);
                const Vector3 normal{std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                                     std::cos(latitude) * std::sin(longitude)};
                Add(0.5f * normal, normal, stretch);
            }
        }
        const int perRing = SLICES + 1;
        for (std::size_t r = 0; r + 1 < rings.size(); ++r)
            for (int j = 0; j < SLICES; ++j) {
                const auto at = [&](std::size_t ring, int slice) {
                    return static_cast<std::uint16_t>(first + ring * perRing + static_cast<std::size_t>(slice));
                };
                Quad(at(r, j), at(r, j + 1), at(r + 1, j + 1), at(r + 1, j));
            }
    }

private:
    ShapeMesh& _mesh;
};

}  // namespace

ShapeMesh ShapeMesh::Build(ShapeRenderer::Shape shape) {
    ShapeMesh mesh;
    Builder builder{mesh};
    const Vector3 x{1.0f, 0.0f, 0.0f};
    const Vector3 y{0.0f, 1.0f, 0.0f};
    const Vector3 z{0.0f, 0.0f, 1.0f};
    switch (shape) {
    case ShapeRenderer::Shape::Box:
        for (float side : {1.0f, -1.0f}) {
            builder.Face(side * x, y, z, 0.5f);
            builder.Face(side * y, z, x, 0.5f);
            builder.Face(side * z, x, y, 0.5f);
        }
        break;
    case ShapeRenderer::Shape::Plane:
        builder.Face(y, z, x, 0.0f);
        break;
    case ShapeRenderer::Shape::Sphere:
        builder.Rings(false);
        break;
    case ShapeRenderer::Shape::Capsule:
        builder.Rings(true);
        break;
    }
    return mesh;
}

}  // namespace engine
