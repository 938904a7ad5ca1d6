#pragma once

#include "engine/math/Math.h"

namespace engine {

class Collider;

// Where a ray met a collider: the surface point, its outward normal and the distance along the ray.
struct RaycastHit {
    engine::Collider* Collider = nullptr;  // none for an empty hit
    Vector3 Point{0.0f};
    Vector3 Normal{0.0f};
    float Distance = 0.0f;
};

}  // namespace engine
