#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// Placement of a game object: local values relative to the parent, world values derived.
// The world values are kept from one read to the next; a write marks them stale here and
// in every descendant, and the next read brings them up to date from the root down.
class Transform final : public Component {
public:
    Transform* Parent() const { return _parent; }
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<std::size_t>(index)); }

    // Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 value) {
        _localPosition = value;
        Invalidate();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion value) {
        _localRotation = value;
        Invalidate();
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 value) {
        _localScale = value;
        Invalidate();
    }

    Vector3 Position() const { return World()._position; }
    void SetPosition(Vector3 world);
    Quaternion Rotation() const { return World()._rotation; }
    void SetRotation(Quaternion world);
    Vector3 LossyScale() const { return World()._lossyScale; }

    Vector3 Forward() const { return glm::normalize(Rotation() * Vectors::Forward); }
    void SetForward(Vector3 direction);
    Vector3 Right() const { return glm::normalize(Rotation() * Vectors::Right); }
    Vector3 Up() const { return glm::normalize(Rotation() * Vectors::Up); }

    glm::mat4 LocalToWorldMatrix() const { return Matrix(); }
    glm::mat4 WorldToLocalMatrix() const { return InverseMatrix(); }
    Vector3 TransformPoint(Vector3 local) const { return Vector3{Matrix() * glm::vec4{local, 1.0f}}; }
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Changes whenever the world placement may have changed since it was last read: a write
    // to this transform or to one above it, or a new parent. Readers that keep something
    // derived from the placement compare it instead of the values.
    std::uint32_t ChangeCount() const { return _changeCount; }
    // Counts the changes of every transform there is; unchanged, nothing anywhere has moved.
    static std::uint64_t ChangesEverywhere() { return _changesEverywhere; }

    // Asks ahead of a loop over many transforms for what a read or a write of the placement
    // touches here; and, a stage at a time, for what a write touches below: the list of the
    // children, then the children themselves.
    void PrefetchPlacement() const {
        // From the flags to the links, 128 bytes and so at most three lines; the matrices after
        // them are left to the few who need them.
        constexpr std::ptrdiff_t LINE = 64;
        const auto* first = reinterpret_cast<const char*>(&_stale);
        const auto* last = reinterpret_cast<const char*>(&_children + 1) - 1;
        __builtin_prefetch(first);
        __builtin_prefetch(first + LINE);
        __builtin_prefetch(last);
    }
    void PrefetchChildList() const {
        if (!_children.empty()) __builtin_prefetch(_children.data());
    }
    void PrefetchChildren() const {
        for (const Transform* child : _children) child->PrefetchPlacement();
    }

private:
    // Marks the world values stale here and below. Below a transform whose values are all
    // stale everything is stale: bringing a descendant up to date reads this one first.
    void Invalidate() {
        if (AllStale()) return;
        InvalidateTree();
    }
    bool AllStale() const { return _stale && _matrixStale; }
    void InvalidateTree();
    // The placement and the matrix are brought up to date apart: many transforms are read
    // for where they are, and only those with children or points to map need the matrix.
    const Transform& World() const {
        if (_stale) Refresh();
        return *this;
    }
    void Refresh() const;
    bool HasIdentityLocalValues() const;
    // A root, or below a chain of transforms that all leave things where they are (such as a
    // pool's container): world values are local ones, exactly as the products would give them.
    bool UnderIdentity() const;
    const glm::mat4& Matrix() const {
        if (_matrixStale) RefreshMatrix();
        return _localToWorld;
    }
    void RefreshMatrix() const;
    const glm::mat4& InverseMatrix() const;

    // What a frame reads and writes comes first: the flags, the world values, the local ones
    // and the links; the two matrices, which few readers need, come last.
    mutable bool _stale = true;  // the world values below are out of date
    mutable bool _matrixStale = true;
    mutable bool _inverseStale = true;
    mutable bool _identity = false;            // the world placement is the identity, and so is every one above
    mutable bool _uniform = true;              // scaled alike on every axis, as is every transform above
    mutable std::uint32_t _freshChildren = 0;  // children with a world value up to date: those a change must reach
    std::uint32_t _changeCount = 0;
    static inline std::uint64_t _changesEverywhere = 0;
    mutable Vector3 _position{0.0f};
    mutable Quaternion _rotation = IdentityRotation();
    mutable Vector3 _lossyScale{1.0f};
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation = IdentityRotation();
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::mat4 _worldToLocal{1.0f};
};

}  // namespace engine
