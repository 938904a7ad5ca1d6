#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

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
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
    }
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4{1.0f}, _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4{1.0f}, _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion world) {
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * world) : world;
}

Vector3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

Vector3 Transform::Forward() const { return glm::normalize(Rotation() * Vectors::Forward); }
Vector3 Transform::Right() const { return glm::normalize(Rotation() * Vectors::Right); }
Vector3 Transform::Up() const { return glm::normalize(Rotation() * Vectors::Up); }

void Transform::SetForward(Vector3 direction) { SetRotation(Math::LookRotation(direction)); }

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Vector3{LocalToWorldMatrix() * glm::vec4{local, 1.0f}};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3{glm::inverse(LocalToWorldMatrix()) * glm::vec4{world, 1.0f}};
}

}  // namespace engine
