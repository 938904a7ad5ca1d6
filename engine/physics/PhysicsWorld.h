#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace engine {

// The colliders of one engine, binned into a uniform grid of square columns over the ground
// plane (x, z): an arena spreads sideways, so columns cost nothing for height. Placements are
// checked lazily at each query; moved or reshaped colliders change cells then. The grid's
// storage is kept and reused, so steady play does not allocate.
class PhysicsWorld final : public EngineSystem {
public:
    static constexpr float DEFAULT_CELL_SIZE = 4.0f;
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    float CellSize() const { return _cellSize; }
    // Rebins every collider; a size that is not positive and finite is rejected.
    void SetCellSize(float cellSize);
    int ColliderCount() const { return _count; }

    // See Physics for the meaning of the queries.
    int OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, int layerMask);
    int Raycast(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance, int layerMask);

    // Brings every collider up to its transform's current placement.
    void SyncTransforms();

private:
    friend class Collider;

    struct CellRect {
        int MinX = 0;
        int MinZ = 0;
        int MaxX = -1;
        int MaxZ = -1;

        bool IsEmpty() const { return MaxX < MinX || MaxZ < MinZ; }
        std::int64_t CellCount() const;
        bool operator==(const CellRect&) const = default;
    };

    struct Slot {
        engine::Collider* Collider = nullptr;  // none for a free slot
        engine::Bounds Bounds;
        CellRect Cells;
        bool Binned = false;
        bool Oversized = false;  // too large for the grid: tested by every query
        bool Reshaped = false;
        int Depth = 0;  // links remembered; 0 for a chain too deep, laid out at every query
        std::uint32_t Stamp = 0;  // the last query that looked at it
    };

    struct LocalValues {
        Vector3 Position{0.0f};
        Quaternion Rotation = IdentityRotation();
        Vector3 Scale{1.0f};
    };
    // One level of a collider's transform chain as it was at the last layout. Comparing local
    // values up the chain is far cheaper than composing world matrices.
    struct PlacementLink {
        const Transform* Node = nullptr;
        const Transform* Parent = nullptr;
        LocalValues Local;
    };
    static LocalValues LocalValuesOf(const Transform& node);
    static constexpr int TRACKED_DEPTH = 4;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkReshaped(int slot) { _slots[static_cast<std::size_t>(slot)].Reshaped = true; }

    // Whether the shape or any transform it hangs from changed since the last layout.
    bool NeedsLayout(int slot) const;

    void Layout(int slot);
    // Enters the slot's bounds into the grid, or into the oversized list.
    void Bin(int slot);
    void Unbin(int slot);
    void Rebuild(std::size_t bucketCount);
    void VisitCell(int x, int z, auto&& visit);
    std::vector<int>& Bucket(int x, int z);
    CellRect CellsOf(const engine::Bounds& bounds) const;
    int CellOf(float coordinate) const;
    std::uint32_t NextStamp();

    // Whether the slot belongs to this query: not seen yet, alive and on the mask.
    bool IsCandidate(Slot& slot, int layerMask) const;
    // Adds a hit to the results kept sorted by distance; returns the number held.
    static int KeepNearest(const RaycastHit& hit, std::span<RaycastHit> results, int count);

    float _cellSize = DEFAULT_CELL_SIZE;
    float _inverseCellSize = 1.0f / DEFAULT_CELL_SIZE;  // multiplying is cheaper than dividing
    std::vector<Slot> _slots;
    std::vector<PlacementLink> _links;  // TRACKED_DEPTH per slot, beside the slots for a quick sweep
    std::vector<int> _freeSlots;
    std::vector<std::vector<int>> _buckets;  // slot indices per hashed cell
    std::vector<int> _oversized;
    CellRect _occupied;  // every cell that ever held a collider since the world was last empty
    int _count = 0;
    std::uint32_t _stamp = 0;
};

}  // namespace engine
