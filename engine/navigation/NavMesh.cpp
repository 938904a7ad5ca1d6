/*
 * Forwards queries and changes to the navigation world of the current engine. Added data is known
 * by an id kept in its NavMeshDataInstance, where 0 means none. Queries and removal answer quietly
 * without an engine, while adding needs a current one.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavigationSystem.h"

namespace engine {

bool NavMesh::SamplePosition(Vector3 source, Vector3& hit, float maxDistance, int areaMask) {
    if (!Engine::HasCurrent()) return false;
    return Engine::Current().System<NavigationSystem>().World().SamplePosition(source, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    if (!Engine::HasCurrent()) {
        // A path that is reused must not keep the corners of an earlier walk.
        path.ClearCorners();
        return false;
    }
    return Engine::Current().System<NavigationSystem>().World().CalculatePath(source, target, areaMask, path);
}

NavMeshDataInstance NavMesh::AddNavMeshData(NavMeshData& data) {
    return NavMeshDataInstance{Engine::Current().System<NavigationSystem>().World().Add(data)};
}

void NavMesh::RemoveNavMeshData(NavMeshDataInstance& instance) { instance.Remove(); }

bool NavMeshDataInstance::Valid() const {
    return _id != 0 && Engine::HasCurrent() && Engine::Current().System<NavigationSystem>().World().Contains(_id);
}

void NavMeshDataInstance::Remove() {
    if (_id != 0 && Engine::HasCurrent()) Engine::Current().System<NavigationSystem>().World().Remove(_id);
    // Cleared even without an engine, so a second Remove does nothing.
    _id = 0;
}

}  // namespace engine
