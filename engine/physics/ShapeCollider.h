#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// The shapes of colliders: what code or editor data sets, in the object's own space, and the
// `World` form the shape takes at its object's placement, which the queries test against.

// A ball around a local center; the radius grows with the largest axis of the lossy scale.
struct SphereShape {
    struct World {
        Vector3 Center{0.0f};
        float Radius = 0.0f;
    };

    Vector3 Center{0.0f};
    float Radius = 0.5f;
};

// A capsule along the local y axis: `Height` from tip to tip, caps of `Radius`. The radius
// grows with the larger of the x and z scales, the height with the y scale.
struct CapsuleShape {
    // The segment between the centers of the two caps, and the caps' radius.
    struct World {
        Vector3 A{0.0f};
        Vector3 B{0.0f};
        float Radius = 0.0f;
    };

    Vector3 Center{0.0f};
    float Radius = 0.5f;
    float Height = 2.0f;
};

// A box around a local center, turned with the transform's rotation and sized by its lossy scale.
struct BoxShape {
    struct World {
        Vector3 Center{0.0f};
        Quaternion Rotation = IdentityRotation();
        Quaternion InverseRotation = IdentityRotation();
        Vector3 HalfSize{0.0f};
    };

    Vector3 Center{0.0f};
    Vector3 Size{1.0f};
};

template <typename TShape>
concept RoundShape = requires(TShape shape) { shape.Radius; };
template <typename TShape>
concept TallShape = requires(TShape shape) { shape.Height; };
template <typename TShape>
concept SizedShape = requires(TShape shape) { shape.Size; };

// A collider of one shape. Each setter lays the shape out again before the next query. The
// accessors of some shapes only are templates, so that making the class for another shape
// leaves them out.
template <typename TShape>
class ShapeCollider final : public Collider {
public:
    Vector3 Center() const { return _shape.Center; }
    void SetCenter(Vector3 center) { Reshape(&TShape::Center, center); }
    template <RoundShape S = TShape>
    float Radius() const { return _shape.Radius; }
    template <RoundShape S = TShape>
    void SetRadius(float radius) { Reshape(&S::Radius, radius); }
    template <TallShape S = TShape>
    float Height() const { return _shape.Height; }
    template <TallShape S = TShape>
    void SetHeight(float height) { Reshape(&S::Height, height); }
    template <SizedShape S = TShape>
    Vector3 Size() const { return _shape.Size; }
    template <SizedShape S = TShape>
    void SetSize(Vector3 size) { Reshape(&S::Size, size); }

    // "center" [x, y, z]; "radius" (sphere, capsule), "height" (capsule), "size" [x, y, z]
    // (box); "enabled".
    void ReadEditorData(const ComponentReader& reader);

protected:
    void CacheWorldShape(const Placement& placement) override;
    Bounds BoundsAt(const Placement& placement) const override;
    bool CachedOverlapsSphere(Vector3 center, float radius) const override;
    bool CachedRaycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const override;

private:
    template <typename TField>
    void Reshape(TField TShape::*field, TField value) {
        _shape.*field = value;
        MarkShapeChanged();
    }

    TShape _shape;
    typename TShape::World _world;
};

using SphereCollider = ShapeCollider<SphereShape>;
using CapsuleCollider = ShapeCollider<CapsuleShape>;
using BoxCollider = ShapeCollider<BoxShape>;

// Made once, beside the shapes, so that the queries inline their tests.
extern template class ShapeCollider<SphereShape>;
extern template class ShapeCollider<CapsuleShape>;
extern template class ShapeCollider<BoxShape>;

}  // namespace engine
