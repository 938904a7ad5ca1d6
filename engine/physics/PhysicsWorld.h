#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/memory/BlockPool.h"
#include "engine/physics/Collider.h"

namespace engine {

// The colliders of one engine, binned into a uniform grid of square columns over the ground
// plane (x, z): an arena spreads sideways, so columns cost nothing for height. A query first
// looks for colliders whose transform changed since their last layout, by the transforms'
// change counts: it lays out those it can find and tests them at once, and bins again those
// that have come to rest; then it looks through the grid's cells near it. Colliders that keep
// moving thus cost a query what a plain scan of them would, and resting ones only their cells.
// The grid's storage is kept and reused, so steady play does not allocate.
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

    // Brings every collider up to its transform's current placement, and bins it there.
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
        const Transform* Node = nullptr;       // the collider's transform
        int Layer = 0;                         // its object's, kept here for the mask tests
        std::uint32_t SeenChange = 0;          // its change count at the last layout
        engine::Bounds Bounds;  // at the last layout
        CellRect Cells;
        bool Binned = false;
        bool Loose = false;  // laid out since it was binned: its cells may be out of date
        bool Oversized = false;  // too large for the grid: tested by every query
        bool Reshaped = false;
        bool ShapeCached = false;  // the collider holds its exact shape at that layout
        // A ball around the transform's position that holds the shape, whatever the turn, as long
        // as the lossy scale and the shape stay as they were at the layout.
        float Reach = 0.0f;
        Vector3 ReachScale{1.0f};
        std::uint32_t PassedChange = 0;  // the change count when a query last passed it over
        std::uint32_t Stamp = 0;  // the last query that looked at it
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkReshaped(int slot) {
        _slots[static_cast<std::size_t>(slot)].Reshaped = true;
        _settled = false;
    }

    // Whether the shape or its placement changed since the last layout.
    bool NeedsLayout(const Slot& slot) const { return slot.Reshaped || slot.Node->ChangeCount() != slot.SeenChange; }

    // Nothing anywhere moved since every collider was last brought up to date.
    bool NothingChanged() const;
    void Settle(std::uint64_t changes);
    // Brings the colliders on the mask up to date and hands those that moved to `accept`;
    // true when it says the query is done. `outOfReach(position, reach)` tells a ball the query
    // cannot touch: a collider still moving inside such a ball is left for a later query.
    template <typename Accept, typename OutOfReach>
    bool Sweep(int layerMask, Accept&& accept, OutOfReach&& outOfReach);
    // Whether a moved slot can be passed over by the ball that held it at its last layout.
    bool QuicklyMissed(Slot& slot, auto&& outOfReach) const;
    // Takes the shape's placement, leaving its cells as they were.
    void Relayout(Slot& slot);
    // The collider with its exact shape laid out at the slot's layout, for the tests that need it.
    static const Collider& Shaped(Slot& slot);
    void Layout(int slot);
    // Bins the slot by its current bounds.
    void Rebin(int slot);
    void SetLoose(Slot& slot, bool loose);
    // Enters the slot's bounds into the grid, or into the oversized list.
    void Bin(int slot);
    void Unbin(int slot);
    void Rebuild(std::size_t bucketCount);
    void VisitCell(int x, int z, auto&& visit);
    // Slot indices of a hashed cell. Their room comes from the block pool: a crowd walking into
    // cells it never filled before grows their lists from blocks other lists gave back.
    using SlotList = std::vector<int, BlockAllocator<int>>;
    SlotList& Bucket(int x, int z);
    CellRect CellsOf(const engine::Bounds& bounds) const;
    int CellOf(float coordinate) const;
    static bool IsOversized(const engine::Bounds& bounds, const CellRect& cells);
    std::uint32_t NextStamp();

    // Copies the objects' layers into the slots after any object anywhere changed its layer.
    void RefreshLayers();
    static bool OnMask(const Slot& slot, int layerMask);
    // Whether the slot belongs to this query: not seen yet, alive and on the mask.
    bool IsCandidate(Slot& slot, int layerMask) const;
    // Adds a hit to the results kept sorted by distance; returns the number held.
    static int KeepNearest(const RaycastHit& hit, std::span<RaycastHit> results, int count);

    float _cellSize = DEFAULT_CELL_SIZE;
    float _inverseCellSize = 1.0f / DEFAULT_CELL_SIZE;  // multiplying is cheaper than dividing
    std::vector<Slot> _slots;
    std::vector<int> _freeSlots;
    std::vector<SlotList> _buckets;  // per hashed cell
    std::vector<int> _oversized;
    CellRect _occupied;  // every cell that ever held a collider since the world was last empty
    int _count = 0;
    int _looseCount = 0;  // slots laid out but not binned since
    std::uint32_t _stamp = 0;
    std::uint64_t _seenLayerChanges = 0;      // GameObject::LayerChangesEverywhere when last copied
    std::uint64_t _seenTransformChanges = 0;  // Transform::ChangesEverywhere when last settled
    bool _settled = false;                     // every collider laid out and binned then
};

}  // namespace engine
