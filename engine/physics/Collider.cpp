/*
 * Ties a collider's life to its membership in the physics world. Unregister clears _world, so
 * disabling, destroying and destructing may follow one another and only the first takes the
 * collider out.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() { LeaveWorld(); }

int Collider::Layer() const { return GetGameObject().Layer(); }

Bounds Collider::GetBounds() const { return BoundsAt(CurrentPlacement()); }

// The _world test keeps an already registered collider from taking a second slot.
void Collider::OnEnable() {
    // Without a running engine there is no world to be found in.
    if (!_world && Engine::HasCurrent()) Engine::Current().System<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() { LeaveWorld(); }

void Collider::OnDestroy() { LeaveWorld(); }

void Collider::LeaveWorld() {
    if (_world) _world->Unregister(*this);
}

Collider::Placement Collider::CurrentPlacement() const {
    const Transform& transform = GetTransform();
    return {transform.Position(), transform.Rotation(), transform.LossyScale()};
}

void Collider::MarkShapeChanged() {
    // Outside a world there is nothing to mark, as Register lays the shape out anew.
    if (_world) _world->MarkReshaped(_slot);
}

void Collider::ReadEnabled(const ComponentReader& reader) {
    bool enabled = Enabled();
    reader.Value("enabled", enabled);
    SetEnabled(enabled);
}

}  // namespace engine
