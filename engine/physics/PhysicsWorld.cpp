#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/physics/Intersection.h"

namespace engine {
namespace {

constexpr std::size_t INITIAL_BUCKETS = 256;
// A collider over more cells than this would cost more to bin than to test on every query.
constexpr std::int64_t MAX_CELLS_PER_COLLIDER = 64;
// Keeps cell indices and their products far from integer overflow.
constexpr float CELL_LIMIT = 1.0e8f;

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

std::int64_t PhysicsWorld::CellRect::CellCount() const {
    if (IsEmpty()) return 0;
    return (static_cast<std::int64_t>(MaxX) - MinX + 1) * (static_cast<std::int64_t>(MaxZ) - MinZ + 1);
}

PhysicsWorld::PhysicsWorld() { _buckets.resize(INITIAL_BUCKETS); }

PhysicsWorld::~PhysicsWorld() {
    // Colliders that outlive the world must not reach back into it.
    for (Slot& slot : _slots)
        if (slot.Collider) {
            slot.Collider->_world = nullptr;
            slot.Collider->_slot = -1;
        }
}

void PhysicsWorld::SetCellSize(float cellSize) {
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) throw std::invalid_argument("The cell size must be positive.");
    _cellSize = cellSize;
    _inverseCellSize = 1.0f / cellSize;
    Rebuild(_buckets.size());
}

void PhysicsWorld::Register(Collider& collider) {
    int index;
    if (_freeSlots.empty()) {
        index = static_cast<int>(_slots.size());
        _slots.emplace_back();
    } else {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    }
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    slot = Slot{};
    slot.Collider = &collider;
    slot.Node = &collider.GetTransform();
    slot.Layer = collider.Layer();
    collider._world = this;
    collider._slot = index;
    ++_count;
    Layout(index);
    // Enough buckets keep the colliders sharing a bucket few.
    if (_slots.size() * 2 > _buckets.size()) Rebuild(_buckets.size() * 2);
}

void PhysicsWorld::Unregister(Collider& collider) {
    const int index = collider._slot;
    Unbin(index);
    SetLoose(_slots[static_cast<std::size_t>(index)], false);
    _slots[static_cast<std::size_t>(index)].Collider = nullptr;
    _freeSlots.push_back(index);
    collider._world = nullptr;
    collider._slot = -1;
    if (--_count == 0) _occupied = CellRect{};
}

bool PhysicsWorld::NothingChanged() const {
    return _settled && Transform::ChangesEverywhere() == _seenTransformChanges;
}

void PhysicsWorld::SyncTransforms() {
    if (NothingChanged()) return;
    const std::uint64_t changes = Transform::ChangesEverywhere();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (!slot.Collider) continue;
        if (NeedsLayout(slot))
            Layout(static_cast<int>(i));
        else if (slot.Loose)
            Rebin(static_cast<int>(i));
    }
    Settle(changes);
}

void PhysicsWorld::Settle(std::uint64_t changes) {
    _settled = true;
    _seenTransformChanges = changes;
}

template <typename Accept, typename OutOfReach>
bool PhysicsWorld::Sweep(int layerMask, Accept&& accept, OutOfReach&& outOfReach) {
    if (NothingChanged()) return false;
    const std::uint64_t changes = Transform::ChangesEverywhere();
    _settled = false;
    bool allDone = true;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (!slot.Collider) continue;
        if (NeedsLayout(slot)) {
            // Left for a query that can find it.
            if (!OnMask(slot, layerMask)) {
                allDone = false;
                continue;
            }
            // Still moving: tested here, binned once it rests.
            allDone = false;
            slot.Stamp = _stamp;
            if (QuicklyMissed(slot, outOfReach)) continue;
            Relayout(slot);
            SetLoose(slot, true);
            if (!slot.Collider->IsDestroyed() && accept(slot)) return true;
        } else if (slot.Loose) {
            Rebin(static_cast<int>(i));
        }
    }
    if (allDone) Settle(changes);
    return false;
}

bool PhysicsWorld::QuicklyMissed(Slot& slot, auto&& outOfReach) const {
    if (slot.Reshaped) return false;
    const std::uint32_t change = slot.Node->ChangeCount();
    // Unmoved since the last query passed it over: it rests, so it is laid out and then binned.
    if (change == slot.PassedChange) return false;
    if (slot.Node->LossyScale() != slot.ReachScale || !outOfReach(slot.Node->Position(), slot.Reach)) return false;
    slot.PassedChange = change;
    return true;
}

void PhysicsWorld::Relayout(Slot& slot) {
    slot.Reshaped = false;
    // Only the bounds: most colliders a moving crowd brings to a query are out of its reach, and
    // writing each one's exact shape would cost the query more than a plain scan of them.
    const Collider::Placement placement = slot.Collider->CurrentPlacement();
    slot.Bounds = slot.Collider->BoundsAt(placement);
    slot.ShapeCached = false;
    // The shape lies in its box, so no point of it is farther from the position than the box's
    // farthest corner, however it turns; the margin covers the rounding of either.
    const Vector3 corner =
        glm::max(glm::abs(slot.Bounds.Max - placement.Position), glm::abs(slot.Bounds.Min - placement.Position));
    const float reach = Math::Magnitude(corner);
    const Vector3 at = glm::abs(placement.Position);
    slot.Reach = reach + 1.0e-4f * (reach + std::max({at.x, at.y, at.z}) + 1.0f);
    slot.ReachScale = placement.Scale;
    // Read after the placement, which brings the transform up to date.
    slot.SeenChange = slot.Node->ChangeCount();
    slot.PassedChange = slot.SeenChange;
}

const Collider& PhysicsWorld::Shaped(Slot& slot) {
    // The placement is still the layout's: a change since would have its slot laid out again first.
    if (!slot.ShapeCached) {
        slot.Collider->CacheWorldShape(slot.Collider->CurrentPlacement());
        slot.ShapeCached = true;
    }
    return *slot.Collider;
}

void PhysicsWorld::SetLoose(Slot& slot, bool loose) {
    if (slot.Loose == loose) return;
    slot.Loose = loose;
    _looseCount += loose ? 1 : -1;
}

void PhysicsWorld::Layout(int index) {
    Relayout(_slots[static_cast<std::size_t>(index)]);
    Rebin(index);
}

void PhysicsWorld::Rebin(int index) {
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    SetLoose(slot, false);
    const CellRect cells = CellsOf(slot.Bounds);
    const bool oversized = IsOversized(slot.Bounds, cells);
    if (slot.Binned && cells == slot.Cells && oversized == slot.Oversized) return;
    Unbin(index);
    slot.Cells = cells;
    slot.Oversized = oversized;
    Bin(index);
}

void PhysicsWorld::Bin(int index) {
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    slot.Binned = true;
    if (slot.Oversized) {
        _oversized.push_back(index);
        return;
    }
    for (int x = slot.Cells.MinX; x <= slot.Cells.MaxX; ++x)
        for (int z = slot.Cells.MinZ; z <= slot.Cells.MaxZ; ++z) Bucket(x, z).push_back(index);
    if (_occupied.IsEmpty()) {
        _occupied = slot.Cells;
    } else {
        _occupied.MinX = std::min(_occupied.MinX, slot.Cells.MinX);
        _occupied.MinZ = std::min(_occupied.MinZ, slot.Cells.MinZ);
        _occupied.MaxX = std::max(_occupied.MaxX, slot.Cells.MaxX);
        _occupied.MaxZ = std::max(_occupied.MaxZ, slot.Cells.MaxZ);
    }
}

void PhysicsWorld::Unbin(int index) {
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    if (!slot.Binned) return;
    slot.Binned = false;
    auto remove = [index](auto& list) {
        const auto at = std::find(list.begin(), list.end(), index);
        if (at == list.end()) return;
        *at = list.back();
        list.pop_back();
    };
    if (slot.Oversized) {
        remove(_oversized);
        return;
    }
    for (int x = slot.Cells.MinX; x <= slot.Cells.MaxX; ++x)
        for (int z = slot.Cells.MinZ; z <= slot.Cells.MaxZ; ++z) remove(Bucket(x, z));
}

void PhysicsWorld::Rebuild(std::size_t bucketCount) {
    for (auto& bucket : _buckets) bucket.clear();
    _buckets.resize(bucketCount);
    _oversized.clear();
    _occupied = CellRect{};
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (!slot.Collider) continue;
        slot.Cells = CellsOf(slot.Bounds);
        slot.Oversized = IsOversized(slot.Bounds, slot.Cells);
        SetLoose(slot, false);
        Bin(static_cast<int>(i));
    }
}

PhysicsWorld::SlotList& PhysicsWorld::Bucket(int x, int z) {
    const auto hash = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
    return _buckets[hash & (_buckets.size() - 1)];
}

int PhysicsWorld::CellOf(float coordinate) const {
    const float cell = coordinate * _inverseCellSize;
    if (!(cell > -CELL_LIMIT)) return static_cast<int>(-CELL_LIMIT);
    if (!(cell < CELL_LIMIT)) return static_cast<int>(CELL_LIMIT);
    // The floor, without the library call: truncation rounds negative values up.
    const int truncated = static_cast<int>(cell);
    return cell < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

bool PhysicsWorld::IsOversized(const Bounds& bounds, const CellRect& cells) {
    return !IsFinite(bounds.Min) || !IsFinite(bounds.Max) || cells.CellCount() > MAX_CELLS_PER_COLLIDER;
}

PhysicsWorld::CellRect PhysicsWorld::CellsOf(const Bounds& bounds) const {
    return {CellOf(bounds.Min.x), CellOf(bounds.Min.z), CellOf(bounds.Max.x), CellOf(bounds.Max.z)};
}

std::uint32_t PhysicsWorld::NextStamp() {
    if (++_stamp == 0) {
        // After a wrap-around an old stamp could match again.
        for (Slot& slot : _slots) slot.Stamp = 0;
        _stamp = 1;
    }
    return _stamp;
}

void PhysicsWorld::RefreshLayers() {
    const std::uint64_t changes = GameObject::LayerChangesEverywhere();
    if (changes == _seenLayerChanges) return;
    for (Slot& slot : _slots)
        if (slot.Collider) slot.Layer = slot.Collider->Layer();
    _seenLayerChanges = changes;
}

bool PhysicsWorld::OnMask(const Slot& slot, int layerMask) {
    const int layer = slot.Layer;
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(layerMask) >> layer) & 1u) != 0;
}

bool PhysicsWorld::IsCandidate(Slot& slot, int layerMask) const {
    if (!slot.Collider || slot.Stamp == _stamp) return false;
    slot.Stamp = _stamp;
    // A destroyed object leaves at once, but not before its OnDisable when callbacks are held.
    return !slot.Collider->IsDestroyed() && OnMask(slot, layerMask);
}

void PhysicsWorld::VisitCell(int x, int z, auto&& visit) {
    // A bucket may also hold colliders of other cells; the bounds tests sort them out.
    const SlotList& bucket = Bucket(x, z);
    for (std::size_t i = 0; i < bucket.size(); ++i)
        if (visit(bucket[i])) return;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, int layerMask) {
    if (results.empty() || !(radius >= 0.0f) || !IsFinite(center)) return 0;
    RefreshLayers();
    NextStamp();
    const int capacity = static_cast<int>(results.size());
    int count = 0;
    // Both return true once the buffer is full.
    auto accept = [&](Slot& slot) {
        if (Intersection::SqrDistanceToBounds(center, slot.Bounds) > radius * radius) return false;
        if (!Shaped(slot).CachedOverlapsSphere(center, radius)) return false;
        results[static_cast<std::size_t>(count++)] = slot.Collider;
        return count == capacity;
    };
    auto test = [&](int index) {
        Slot& slot = _slots[static_cast<std::size_t>(index)];
        return IsCandidate(slot, layerMask) && accept(slot);
    };

    auto outOfReach = [&](Vector3 position, float reach) {
        const float limit = radius + reach;
        return Math::SqrMagnitude(position - center) > limit * limit;
    };
    if (Sweep(layerMask, accept, outOfReach)) return count;
    // The sweep has tested every collider that is still moving; the grid holds the others.
    const int resting = _count - _looseCount;
    if (resting == 0) return count;
    const CellRect query = CellsOf(Bounds::FromCenterExtents(center, Vector3{radius}));
    const CellRect cells{std::max(query.MinX, _occupied.MinX), std::max(query.MinZ, _occupied.MinZ),
                         std::min(query.MaxX, _occupied.MaxX), std::min(query.MaxZ, _occupied.MaxZ)};
    if (cells.CellCount() > resting) {
        // A sphere over more cells than there are colliders is cheaper to test against all.
        for (std::size_t i = 0; i < _slots.size(); ++i)
            if (test(static_cast<int>(i))) return count;
        return count;
    }
    bool full = false;
    for (int x = cells.MinX; x <= cells.MaxX && !full; ++x)
        for (int z = cells.MinZ; z <= cells.MaxZ && !full; ++z)
            VisitCell(x, z, [&](int index) { return full = test(index); });
    for (std::size_t i = 0; i < _oversized.size() && !full; ++i) full = test(_oversized[i]);
    return count;
}

int PhysicsWorld::KeepNearest(const RaycastHit& hit, std::span<RaycastHit> results, int count) {
    const auto capacity = static_cast<int>(results.size());
    if (count == capacity && hit.Distance >= results[static_cast<std::size_t>(capacity - 1)].Distance) return count;
    int at = count < capacity ? count++ : capacity - 1;
    for (; at > 0 && results[static_cast<std::size_t>(at - 1)].Distance > hit.Distance; --at)
        results[static_cast<std::size_t>(at)] = results[static_cast<std::size_t>(at - 1)];
    results[static_cast<std::size_t>(at)] = hit;
    return count;
}

int PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                          int layerMask) {
    const Vector3 dir = Math::Normalize(direction);
    if (results.empty() || !(maxDistance >= 0.0f) || !IsFinite(origin) || dir == Vectors::Zero) return 0;
    RefreshLayers();
    NextStamp();
    const std::size_t capacity = results.size();
    int count = 0;
    // Hits beyond the farthest one kept cannot enter a full buffer.
    auto reach = [&] {
        return static_cast<std::size_t>(count) == capacity ? results[capacity - 1].Distance : maxDistance;
    };
    auto accept = [&](Slot& slot) {
        const float limit = reach();
        if (!Intersection::RayBounds(origin, dir, slot.Bounds, limit)) return false;
        RaycastHit hit;
        if (!Shaped(slot).CachedRaycast(origin, dir, limit, hit)) return false;
        hit.Collider = slot.Collider;
        count = KeepNearest(hit, results, count);
        return false;
    };
    auto test = [&](int index) {
        Slot& slot = _slots[static_cast<std::size_t>(index)];
        return IsCandidate(slot, layerMask) && accept(slot);
    };

    auto outOfReach = [&](Vector3 position, float reach) {
        const float along = std::clamp(glm::dot(position - origin, dir), 0.0f, maxDistance);
        return Math::SqrMagnitude(position - (origin + dir * along)) > reach * reach;
    };
    Sweep(layerMask, accept, outOfReach);
    // The sweep has tested every collider that is still moving; the grid holds the others.
    if (_count == _looseCount) return count;
    for (std::size_t i = 0; i < _oversized.size(); ++i) test(_oversized[i]);
    if (_occupied.IsEmpty()) return count;

    // Clip the ray to the occupied columns, then walk the cells it crosses, nearest first.
    const float cs = _cellSize;
    const float lo[2] = {static_cast<float>(_occupied.MinX) * cs, static_cast<float>(_occupied.MinZ) * cs};
    const float hi[2] = {static_cast<float>(_occupied.MaxX + 1) * cs, static_cast<float>(_occupied.MaxZ + 1) * cs};
    const float o[2] = {origin.x, origin.z};
    const float d[2] = {dir.x, dir.z};
    float enter = 0.0f;
    float exit = maxDistance;
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return count;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis];
        float t1 = (hi[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    if (enter > exit) return count;

    const Vector3 start = origin + dir * enter;
    int cell[2] = {std::clamp(CellOf(start.x), _occupied.MinX, _occupied.MaxX),
                   std::clamp(CellOf(start.z), _occupied.MinZ, _occupied.MaxZ)};
    const int last[2] = {std::clamp(CellOf(origin.x + dir.x * exit), _occupied.MinX, _occupied.MaxX),
                         std::clamp(CellOf(origin.z + dir.z * exit), _occupied.MinZ, _occupied.MaxZ)};
    const std::int64_t steps = std::abs(static_cast<std::int64_t>(last[0]) - cell[0]) +
                               std::abs(static_cast<std::int64_t>(last[1]) - cell[1]) + 1;
    if (steps > static_cast<std::int64_t>(_slots.size()) * 4 + 16) {
        // A long walk over sparse cells costs more than testing every collider.
        for (std::size_t i = 0; i < _slots.size(); ++i) test(static_cast<int>(i));
        return count;
    }

    constexpr float NEVER = std::numeric_limits<float>::infinity();
    int step[2];
    float next[2];
    float delta[2];
    for (int axis = 0; axis < 2; ++axis) {
        step[axis] = d[axis] > 0.0f ? 1 : (d[axis] < 0.0f ? -1 : 0);
        const float boundary = static_cast<float>(cell[axis] + (step[axis] > 0 ? 1 : 0)) * cs;
        next[axis] = step[axis] != 0 ? (boundary - o[axis]) / d[axis] : NEVER;
        delta[axis] = step[axis] != 0 ? cs / std::abs(d[axis]) : NEVER;
    }
    float cellEnter = enter;
    for (std::int64_t i = 0; i <= steps + 2; ++i) {
        // Every hit not yet seen lies in a cell not yet entered, so no farther than that entry.
        if (static_cast<std::size_t>(count) == capacity && results[capacity - 1].Distance < cellEnter) break;
        VisitCell(cell[0], cell[1], test);
        const int axis = next[0] < next[1] ? 0 : 1;
        if (next[axis] > exit) break;
        cellEnter = next[axis];
        next[axis] += delta[axis];
        cell[axis] += step[axis];
        if (cell[0] < _occupied.MinX || cell[0] > _occupied.MaxX || cell[1] < _occupied.MinZ ||
            cell[1] > _occupied.MaxZ)
            break;
    }
    return count;
}

}  // namespace engine
