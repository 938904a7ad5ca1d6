#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// Placement of a game object: local values relative to the parent, world values derived.
class Transform final : public Component {
public:
    Transform* Parent() const { return _parent; }
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<std::size_t>(index)); }

    // Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 value) { _localPosition = value; }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion value) { _localRotation = value; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 value) { _localScale = value; }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 LossyScale() const;

    Vector3 Forward() const;
    void SetForward(Vector3 direction);
    Vector3 Right() const;
    Vector3 Up() const;

    glm::mat4 LocalToWorldMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation = IdentityRotation();
    Vector3 _localScale{1.0f};
};

}  // namespace engine
