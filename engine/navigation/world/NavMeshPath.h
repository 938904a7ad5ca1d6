#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class NavMeshPathStatus : int { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// The corners of a walk over the mesh, start and end included.
class NavMeshPath {
public:
    static constexpr int MAX_CORNERS = 256;

    NavMeshPath() { _corners.reserve(MAX_CORNERS); }

    const std::vector<Vector3>& Corners() const { return _corners; }
    NavMeshPathStatus Status() const { return _status; }
    // Length along the corners.
    float Length() const;
    void ClearCorners() {
        _corners.clear();
        _status = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class NavMeshWorld;
    friend class NavMeshAgent;
    std::vector<Vector3> _corners;
    NavMeshPathStatus _status = NavMeshPathStatus::PathInvalid;
};

}  // namespace engine
