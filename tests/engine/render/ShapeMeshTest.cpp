#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ShapeMesh.h"

using namespace engine;

namespace {

// Culling keeps the triangles that face the camera, so one turned inwards leaves a hole.
TEST(ShapeMesh, EveryTriangleFacesOutOfItsShapeWhichSpansItsUnitSize) {
    struct Case {
        ShapeRenderer::Shape Shape;
        Vector3 Extent;  // half the size, with a capsule's halves one unit apart
    };
    const Case cases[] = {
        {ShapeRenderer::Shape::Box, {0.5f, 0.5f, 0.5f}},
        {ShapeRenderer::Shape::Sphere, {0.5f, 0.5f, 0.5f}},
        {ShapeRenderer::Shape::Capsule, {0.5f, 1.0f, 0.5f}},
        {ShapeRenderer::Shape::Plane, {0.5f, 0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        const ShapeMesh mesh = ShapeMesh::Build(c.Shape);
        const auto placed = [&](std::uint16_t i) {
            const ShapeMesh::Vertex& v = mesh.Vertices.at(i);
            return v.Position + Vector3{0.0f, 0.5f * v.Stretch, 0.0f};
        };
        ASSERT_FALSE(mesh.Indices.empty());
        ASSERT_EQ(mesh.Indices.size() % 3, 0u);
        for (std::size_t t = 0; t < mesh.Indices.size(); t += 3) {
            const Vector3 a = placed(mesh.Indices[t]);
            const Vector3 b = placed(mesh.Indices[t + 1]);
            const Vector3 d = placed(mesh.Indices[t + 2]);
            // The shapes are convex around their middle; a plane faces up.
            const Vector3 out = c.Shape == ShapeRenderer::Shape::Plane ? Vectors::Up : (a + b + d) / 3.0f;
            EXPECT_GT(Math::Dot(Math::Cross(b - a, d - a), out), 0.0f)
                << static_cast<int>(c.Shape) << " triangle " << t / 3;
        }
        Vector3 extent{0.0f};
        for (std::uint16_t i = 0; i < mesh.Vertices.size(); ++i) extent = glm::max(extent, glm::abs(placed(i)));
        EXPECT_NEAR(extent.x, c.Extent.x, 1e-5f) << static_cast<int>(c.Shape);
        EXPECT_NEAR(extent.y, c.Extent.y, 1e-5f) << static_cast<int>(c.Shape);
        EXPECT_NEAR(extent.z, c.Extent.z, 1e-5f) << static_cast<int>(c.Shape);
    }
}

}  // namespace
