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
    const bool childrenMayBeFresh = !_matrixStale;
    _stale = true;
    _matrixStale = true;
    _inverseStale = true;
    ++_changeCount;
    ++_changesEverywhere;
    if (childrenMayBeFresh)
        for (Transform* child : _children) child->Invalidate();
}

void Transform::Refresh() const {
    if (_parent) {
        const Transform& parent = *_parent;
        _position = Vector3{parent.Matrix() * glm::vec4{_localPosition, 1.0f}};
        _rotation = parent.Rotation() * _localRotation;
        _lossyScale = parent.LossyScale() * _localScale;
    } else {
        _position = _localPosition;
        _rotation = _localRotation;
        _lossyScale = _localScale;
    }
    _stale = false;
}

void Transform::RefreshMatrix() const {
    const glm::mat4 local = LocalMatrix(_localPosition, _localRotation, _localScale);
    _localToWorld = _parent ? _parent->Matrix() * local : local;
    _matrixStale = false;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->Rotation()) * world) : world);
}

void Transform::SetForward(Vector3 direction) { SetRotation(Math::LookRotation(direction)); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    if (_inverseStale) {
        _worldToLocal = glm::inverse(Matrix());
        _inverseStale = false;
    }
    return Vector3{_worldToLocal * glm::vec4{world, 1.0f}};
}

}  // namespace engine
