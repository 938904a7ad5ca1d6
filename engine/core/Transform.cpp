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
    // Stale before the move, so that the old parent stops counting it and the new one never starts.
    InvalidateTree();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (_parent) {
        // The parent's list is the parent's: it grows where the parent lives.
        const ArenaScope owner{ArenaScope::ForOwner(_parent)};
        _parent->_children.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
    }
}

void Transform::InvalidateTree() {
    if (_parent && !AllStale()) --_parent->_freshChildren;
    _stale = true;
    _matrixStale = true;
    _inverseStale = true;
    ++_changeCount;
    ++_changesEverywhere;
    // Each child that goes stale takes itself off the count, so the walk ends once none is left.
    for (auto child = _children.begin(); _freshChildren != 0 && child != _children.end(); ++child)
        (*child)->Invalidate();
}

bool Transform::HasIdentityLocalValues() const {
    return _localPosition == Vectors::Zero && _localRotation == IdentityRotation() && _localScale == Vectors::One;
}

bool Transform::UnderIdentity() const { return !_parent || _parent->World()._identity; }

void Transform::Refresh() const {
    const bool uniformScale = _localScale.x == _localScale.y && _localScale.y == _localScale.z;
    if (UnderIdentity()) {
        _position = _localPosition;
        _rotation = _localRotation;
        _lossyScale = _localScale;
        _identity = HasIdentityLocalValues();
        _uniform = uniformScale;
    } else {
        const Transform& parent = *_parent;
        // Without a scale that differs by axis above, the parent's matrix would only turn,
        // scale and move: done directly, it needs no matrix.
        _position = parent._uniform ? parent._position + parent._rotation * (parent._lossyScale.x * _localPosition)
                                    : Vector3{parent.Matrix() * glm::vec4{_localPosition, 1.0f}};
        _rotation = parent._rotation * _localRotation;
        _lossyScale = parent._lossyScale * _localScale;
        _identity = false;
        _uniform = parent._uniform && uniformScale;
    }
    if (_parent && AllStale()) ++_parent->_freshChildren;
    _stale = false;
}

void Transform::RefreshMatrix() const {
    const glm::mat4 local = LocalMatrix(_localPosition, _localRotation, _localScale);
    _localToWorld = UnderIdentity() ? local : _parent->Matrix() * local;
    if (_parent && AllStale()) ++_parent->_freshChildren;
    _matrixStale = false;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(UnderIdentity() ? world : _parent->InverseTransformPoint(world));
}

void Transform::SetRotation(Quaternion world) {
    if (!_parent)
        SetLocalRotation(world);
    else if (UnderIdentity())
        SetLocalRotation(glm::normalize(world));
    else
        SetLocalRotation(glm::normalize(glm::conjugate(_parent->_rotation) * world));
}

void Transform::SetForward(Vector3 direction) { SetRotation(Math::LookRotation(direction)); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    if (World()._identity) return world;
    return Vector3{InverseMatrix() * glm::vec4{world, 1.0f}};
}

const glm::mat4& Transform::InverseMatrix() const {
    if (_inverseStale) {
        _worldToLocal = glm::inverse(Matrix());
        _inverseStale = false;
    }
    return _worldToLocal;
}

}  // namespace engine
