/*
 * Adds up the distances between neighbouring corners; none or one gives 0.
 */
#include "engine/navigation/world/NavMeshPath.h"

namespace engine {

float NavMeshPath::Length() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < _corners.size(); ++i) length += Math::Distance(_corners[i - 1], _corners[i]);
    return length;
}

}  // namespace engine
