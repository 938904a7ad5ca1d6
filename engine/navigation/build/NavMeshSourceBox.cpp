/*
 * Turns the component into one box source in world space and reads its shape from editor data.
 */
#include "engine/navigation/build/NavMeshSourceBox.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/navigation/build/NavMeshEditorData.h"

namespace engine {

void NavMeshSourceBox::AppendSource(std::vector<NavMeshBuildSource>& sources, int area) const {
    NavMeshBuildSource source;
    source.Shape = NavMeshBuildSourceShape::Box;
    // The center is in local space: under a world scale of 2, a center of (1, 0, 0) lies 2 units
    // from the object's origin.
    source.Transform = glm::translate(GetTransform().LocalToWorldMatrix(), _center);
    source.Size = _size;
    source.Area = area;
    source.SourceComponent = this;
    sources.push_back(std::move(source));
}

void NavMeshSourceBox::ReadEditorData(const ComponentReader& reader) {
    ReadGeometry(reader);
    NavMeshEditorData::ReadVector(reader, "center", _center);
    _size = ReadVector3(reader.Fields(), "size", _size, AtLeast(0.0f));
}

}  // namespace engine
