#pragma once

#include <string>

#include "engine/core/SceneAssembler.h"
#include "engine/math/Math.h"
#include "engine/resources/VectorField.h"

namespace engine::NavMeshEditorData {

// Reads [x, y, z] into `target` when the field is there.
inline void ReadVector(const ComponentReader& reader, const std::string& key, Vector3& target) {
    target = ReadVector3(reader.Fields(), key, target);
}

}  // namespace engine::NavMeshEditorData
