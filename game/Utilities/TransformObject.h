#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

// Base of scene components that expose where they are. Every access goes straight to the
// object's transform, in world space; nothing is cached.
class TransformObject : public engine::Component {
public:
    engine::Vector3 Position() const { return GetTransform().Position(); }
    void SetPosition(engine::Vector3 position) { GetTransform().SetPosition(position); }

    engine::Quaternion Rotation() const { return GetTransform().Rotation(); }
    void SetRotation(engine::Quaternion rotation) { GetTransform().SetRotation(rotation); }

    // The unit direction of the forward axis; setting it turns the object by the engine's rule.
    engine::Vector3 Forward() const { return GetTransform().Forward(); }
    void SetForward(engine::Vector3 forward) { GetTransform().SetForward(forward); }

protected:
    TransformObject() = default;
};
