/*
 * Keeps an object's triangles as an immutable shared block, hands it to builds together with the
 * object's world matrix, and fills it from editor data once the arrays have been checked.
 */
#include "engine/navigation/build/NavMeshSourceMesh.h"

#include "engine/core/Transform.h"
#include "engine/navigation/build/NavMeshEditorData.h"

namespace engine {

void NavMeshSourceMesh::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    // A new shared object: builds still running keep reading the old one.
    _triangles = std::make_shared<const NavMeshTriangles>(NavMeshTriangles{std::move(vertices), std::move(indices)});
}

void NavMeshSourceMesh::AppendSource(std::vector<NavMeshBuildSource>& sources, int area) const {
    NavMeshBuildSource source;
    source.Shape = NavMeshBuildSourceShape::Mesh;
    source.Transform = GetTransform().LocalToWorldMatrix();
    // Shares the vertices, still in local space, instead of copying them.
    source.Mesh = _triangles;
    source.Area = area;
    source.SourceComponent = this;
    sources.push_back(std::move(source));
}

void NavMeshSourceMesh::ReadEditorData(const ComponentReader& reader) {
    ReadGeometry(reader);
    const AssetReader& fields = reader.Fields();
    // With neither field the present triangles stay; either one makes both required.
    if (!fields.Has("vertices") && !fields.Has("triangles")) return;
    const Json vertices = fields.Required<Json>("vertices");
    if (!vertices.is_array()) fields.Fail("vertices", "must be an array of [x, y, z]");
    std::vector<Vector3> points;
    for (const Json& v : vertices) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            fields.Fail("vertices", "must be an array of [x, y, z]");
        points.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    }
    const Json triangles = fields.Required<Json>("triangles");
    // The list is flat: 6 entries make two triangles, 7 are refused, and an empty list passes.
    if (!triangles.is_array() || triangles.size() % 3 != 0)
        fields.Fail("triangles", "must be an array of vertex indices, three per triangle");
    std::vector<int> indices;
    for (const Json& i : triangles) {
        // With 4 vertices, indices 0 to 3 pass; 4, -1 and 1.0 fail.
        if (!i.is_number_integer() || i.get<long long>() < 0 || i.get<std::size_t>() >= points.size())
            fields.Fail("triangles", "must hold indices of the vertices");
        indices.push_back(i.get<int>());
    }
    // Reached after both arrays are read, so the triangles are replaced in one step.
    SetTriangles(std::move(points), std::move(indices));
}

}  // namespace engine
