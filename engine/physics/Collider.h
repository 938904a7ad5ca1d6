#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class ComponentReader;
class PhysicsWorld;

// A shape the physics queries find, on its object's layer. The on/off switch is the component's
// own enabled flag (Enabled / SetEnabled): a collider is in the physics world exactly while it is
// enabled on an active object, so OnEnable registers it and OnDisable / OnDestroy take it out.
class Collider : public Component {
public:
    ~Collider() override;

    int Layer() const;
    // The world-space box around the shape at the object's current placement.
    Bounds GetBounds() const;

    // The world placement the shape is laid out in; the scale is the transform's lossy scale.
    struct Placement {
        Vector3 Position{0.0f};
        Quaternion Rotation = IdentityRotation();
        Vector3 Scale{1.0f};

        Vector3 Apply(Vector3 local) const { return Position + Rotation * (Scale * local); }
    };

protected:
    Collider() = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shape setters call this so the world lays the shape out again before the next query.
    void MarkShapeChanged();

    // Lays the shape out at a placement and keeps it for the queries until the next change.
    virtual void CacheWorldShape(const Placement& placement) = 0;
    virtual Bounds BoundsAt(const Placement& placement) const = 0;
    // Tests against the cached shape; touching counts as overlapping.
    virtual bool CachedOverlapsSphere(Vector3 center, float radius) const = 0;
    // A ray that starts inside the shape does not hit it. `direction` is unit length.
    virtual bool CachedRaycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const = 0;

    // Reads the "enabled" switch when present.
    void ReadEnabled(const ComponentReader& reader);

private:
    friend class PhysicsWorld;

    Placement CurrentPlacement() const;
    void LeaveWorld();

    PhysicsWorld* _world = nullptr;
    int _slot = -1;
};

}  // namespace engine
