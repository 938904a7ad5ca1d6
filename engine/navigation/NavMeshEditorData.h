/*
 * Reads an optional vector field of a component: a missing one leaves the target as it was.
 */
#pragma once

#include <string>

#include "engine/core/SceneAssembler.h"
#include "engine/math/Math.h"

namespace engine::NavMeshEditorData {

// Reads [x, y, z] into `target` when the field is there.
inline void ReadVector(const ComponentReader& reader, const std::string& key, Vector3& target) {
    const AssetReader& fields = reader.Fields();
    if (!fields.Has(key)) return;
    const Json& value = fields.Raw().at(key);
    // The shape is checked before the elements, so that indexing happens only on an array of
    // exactly three.
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        fields.Fail(key, "must be an array of three numbers");
    target = Vector3{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

}  // namespace engine::NavMeshEditorData
