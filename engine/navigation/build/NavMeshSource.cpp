/*
 * Takes a component's geometry kind from its editor data.
 */
#include "engine/navigation/build/NavMeshSource.h"

#include "engine/core/SceneAssembler.h"

namespace engine {

void NavMeshSource::ReadGeometry(const ComponentReader& reader) { reader.Value("geometry", _geometry); }

}  // namespace engine
