#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Translation, rotation and scale in one matrix: the rotation's columns scaled, then the offset.
glm::mat4 LocalMatrix(Vector3 position, Quaternion rotation, Vector3 scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    return glm::mat4{glm::vec4{r[0] * scale.x, 0.0f}, glm::vec4{r[1] * scale.y, 0.0f}, glm::vec4{r[2] * scale.z, 0.0f},
                     glm::vec4{position, 1.0f}};
}

}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    InvalidateTree();
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
    }
}

void Transform::InvalidateTree() {
    _stale = true;
    _inverseStale = true;
    ++_changeCount;
    for (Transform* child : _children) child->Invalidate();
}

void Transform::Refresh() const {
    const glm::mat4 local = LocalMatrix(_localPosition, _localRotation, _localScale);
    if (_parent) {
        const Transform& parent = _parent->World();
        _localToWorld = parent._localToWorld * local;
        _position = Vector3{parent._localToWorld * glm::vec4{_localPosition, 1.0f}};
        _rotation = parent._rotation * _localRotation;
        _lossyScale = parent._lossyScale * _localScale;
    } else {
        _localToWorld = local;
        _position = _localPosition;
        _rotation = _localRotation;
        _lossyScale = _localScale;
    }
    _stale = false;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->Rotation()) * world) : world);
}

void Transform::SetForward(Vector3 direction) { SetRotation(Math::LookRotation(direction)); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform& self = World();
    if (_inverseStale) {
        self._worldToLocal = glm::inverse(self._localToWorld);
        _inverseStale = false;
    }
    return Vector3{_worldToLocal * glm::vec4{world, 1.0f}};
}

}  // namespace engine
