#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box around a local center, turned with the transform's rotation and sized by its lossy scale.
class BoxCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);

    // "center" [x, y, z], "size" [x, y, z], "enabled".
    void ReadEditorData(const ComponentReader& reader);

protected:
    void CacheWorldShape(const Placement& placement) override;
    Bounds BoundsAt(const Placement& placement) const override;
    bool CachedOverlapsSphere(Vector3 center, float radius) const override;
    bool CachedRaycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const override;

private:
    struct WorldBox {
        Vector3 Center{0.0f};
        Quaternion Rotation = IdentityRotation();
        Quaternion InverseRotation = IdentityRotation();
        Vector3 HalfSize{0.0f};
    };
    WorldBox WorldShapeAt(const Placement& placement) const;
    static Bounds BoundsOf(const WorldBox& shape);

    Vector3 _center{0.0f};
    Vector3 _size{1.0f};
    WorldBox _world;
};

}  // namespace engine
