/*
 * Takes a body's kinematic flag from its authored data.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneAssembler.h"

namespace engine {

void Rigidbody::ReadEditorData(const ComponentReader& reader) { reader.Value("isKinematic", _isKinematic); }

}  // namespace engine
