#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along the local y axis: `height` from tip to tip, caps of `radius`. The radius grows
// with the larger of the x and z scales, the height with the y scale.
class CapsuleCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);

    // "center" [x, y, z], "radius", "height", "enabled".
    void ReadEditorData(const ComponentReader& reader);

protected:
    void CacheWorldShape(const Placement& placement) override;
    Bounds BoundsAt(const Placement& placement) const override;
    bool CachedOverlapsSphere(Vector3 center, float radius) const override;
    bool CachedRaycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const override;

private:
    // The segment between the centers of the two caps, and the caps' radius.
    struct WorldCapsule {
        Vector3 A{0.0f};
        Vector3 B{0.0f};
        float Radius = 0.0f;
    };
    WorldCapsule WorldShapeAt(const Placement& placement) const;
    static Bounds BoundsOf(const WorldCapsule& shape);

    Vector3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    WorldCapsule _world;
};

}  // namespace engine
