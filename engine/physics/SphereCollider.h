#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball around a local center; the radius grows with the largest axis of the lossy scale.
class SphereCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    // "center" [x, y, z], "radius", "enabled".
    void ReadEditorData(const ComponentReader& reader);

protected:
    void CacheWorldShape(const Placement& placement) override;
    Bounds BoundsAt(const Placement& placement) const override;
    bool CachedOverlapsSphere(Vector3 center, float radius) const override;
    bool CachedRaycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const override;

private:
    struct WorldSphere {
        Vector3 Center{0.0f};
        float Radius = 0.0f;
    };
    WorldSphere WorldShapeAt(const Placement& placement) const;
    static Bounds BoundsOf(const WorldSphere& shape);

    Vector3 _center{0.0f};
    float _radius = 0.5f;
    WorldSphere _world;
};

}  // namespace engine
