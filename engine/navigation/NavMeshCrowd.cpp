#include "engine/navigation/NavMeshCrowd.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"

namespace engine {
namespace {

// Cells no smaller than this, so that a crowd of tiny agents does not spread over many.
constexpr float SMALLEST_CELL = 0.5f;
// A grid over bodies spread far apart has larger cells rather than more of them.
constexpr float MOST_CELLS = 16384.0f;
// Closer than this two bodies stand on one spot and part along the frame's parting way.
constexpr float SAME_SPOT_SQR = 1e-8f;
// An overlap this small is left alone, so that a crowd pressed together comes to rest.
constexpr float SLOP = 0.01f;
// Bodies this close count as touching: neither walks into the other.
constexpr float CONTACT = 0.05f;
constexpr float GOLDEN_ANGLE = 2.39996323f;

}  // namespace

void NavMeshCrowd::Columns::Resize(std::size_t count) {
    for (auto* column : {&X, &Y, &Z, &Radius, &Top}) column->resize(count);
    Priority.resize(count);
    Slot.resize(count);
    Cell.resize(count);
}

void NavMeshCrowd::Prefetch(int slot) const {
    const auto at = static_cast<std::size_t>(slot);
    if (at < _members.size()) __builtin_prefetch(&_members[at], 1);
}

void NavMeshCrowd::Remove(int slot) { _members.erase(_members.begin() + slot); }

int NavMeshCrowd::Column(float x) const {
    return std::clamp(static_cast<int>((x - _minX) * _inverseCellSize), 0, _columns - 1);
}

int NavMeshCrowd::Row(float z) const { return std::clamp(static_cast<int>((z - _minZ) * _inverseCellSize), 0, _rows - 1); }

std::uint32_t NavMeshCrowd::CellOf(Vector3 position) const {
    return static_cast<std::uint32_t>(Row(position.z) * _columns + Column(position.x));
}

void NavMeshCrowd::Update() {
    ++_updates;
    const float angle = GOLDEN_ANGLE * static_cast<float>(_updates);
    _partingWay = {std::cos(angle), 0.0f, std::sin(angle)};
    if (_members.empty()) return;
    LayGrid();
    Sort();
    // In the order of the cells, each pair once: from the one of them whose cell comes first.
    const auto count = static_cast<std::uint32_t>(_members.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto cell = static_cast<int>(_binned.Cell[i]);
        FindPairs(i, cell % _columns, cell / _columns);
    }
    for (Member& member : _members) member.Touch.Finish(member.Shape.Radius);
}

void NavMeshCrowd::LayGrid() {
    _largestRadius = 0.0f;
    _minX = _minZ = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float maxZ = maxX;
    constexpr std::size_t AHEAD = 8;
    for (std::size_t i = 0; i < _members.size(); ++i) {
        if (i + AHEAD < _members.size()) __builtin_prefetch(_members[i + AHEAD].Node);
        Member& member = _members[i];
        member.Touch = Contact{};
        member.Shape.Position = member.Node->Position();
        const Body& body = member.Shape;
        _largestRadius = std::max(_largestRadius, body.Radius);
        _minX = std::min(_minX, body.Position.x);
        _minZ = std::min(_minZ, body.Position.z);
        maxX = std::max(maxX, body.Position.x);
        maxZ = std::max(maxZ, body.Position.z);
    }
    // As wide as two of the largest bodies touch: every pair that touches lies in cells next to each other.
    float cellSize = std::max(2.0f * _largestRadius + CONTACT, SMALLEST_CELL);
    const float area = (maxX - _minX) * (maxZ - _minZ);
    if (area > MOST_CELLS * cellSize * cellSize) cellSize = std::sqrt(area / MOST_CELLS);
    _inverseCellSize = 1.0f / cellSize;
    _columns = static_cast<int>((maxX - _minX) * _inverseCellSize) + 1;
    _rows = static_cast<int>((maxZ - _minZ) * _inverseCellSize) + 1;
}

// A counting sort by cell, which keeps the slots' order within each.
void NavMeshCrowd::Sort() {
    const std::size_t count = _members.size();
    // Room for the most cells at once, so that a crowd that spreads out never asks for more.
    _starts.reserve(static_cast<std::size_t>(MOST_CELLS) + 2);
    _starts.assign(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows) + 1, 0);
    _cells.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        _cells[i] = CellOf(_members[i].Shape.Position);
        ++_starts[_cells[i]];
    }
    for (std::size_t c = 1; c < _starts.size(); ++c) _starts[c] += _starts[c - 1];
    _binned.Resize(count);
    for (std::size_t i = count; i-- > 0;) {
        const Body& body = _members[i].Shape;
        const std::uint32_t at = --_starts[_cells[i]];
        _binned.X[at] = body.Position.x;
        _binned.Y[at] = body.Position.y;
        _binned.Z[at] = body.Position.z;
        _binned.Radius[at] = body.Radius;
        _binned.Top[at] = body.Position.y + body.Height;
        _binned.Priority[at] = body.Priority;
        _binned.Slot[at] = static_cast<std::uint32_t>(i);
        _binned.Cell[at] = _cells[i];
    }
}

// The bodies binned from begin to end that come near enough to touch the one binned at `a`,
// taken without branches, since most do not.
void NavMeshCrowd::FindNear(std::uint32_t a, std::uint32_t begin, std::uint32_t end, Near& near) const {
    const float x = _binned.X[a];
    const float z = _binned.Z[a];
    const float radius = _binned.Radius[a] + CONTACT;
    for (std::uint32_t b = begin; b < end && near.Count < Near::MOST; ++b) {
        const float dx = x - _binned.X[b];
        const float dz = z - _binned.Z[b];
        const float reach = radius + _binned.Radius[b];
        near.Binned[near.Count] = b;
        near.Count += dx * dx + dz * dz < reach * reach ? 1 : 0;
    }
}

// Those that come after it in its own cell and in the next one of its row, and those in the
// three cells next to its own in the next row.
void NavMeshCrowd::FindPairs(std::uint32_t a, int column, int row) {
    const std::uint32_t cell = _binned.Cell[a];
    Near near;
    FindNear(a, a + 1, _starts[cell + (column + 1 < _columns ? 2 : 1)], near);
    if (row + 1 < _rows) {
        const std::uint32_t below = cell + static_cast<std::uint32_t>(_columns);
        FindNear(a, _starts[below - (column > 0 ? 1 : 0)], _starts[below + (column + 1 < _columns ? 2 : 1)], near);
    }
    for (int n = 0; n < near.Count; ++n) Touch(a, near.Binned[n]);
}

void NavMeshCrowd::Touch(std::uint32_t a, std::uint32_t b) {
    if (_binned.Y[a] >= _binned.Top[b] || _binned.Y[b] >= _binned.Top[a]) return;
    // From the second to the first.
    float awayX = _binned.X[a] - _binned.X[b];
    float awayZ = _binned.Z[a] - _binned.Z[b];
    const float distanceSqr = awayX * awayX + awayZ * awayZ;
    const std::uint32_t slotA = _binned.Slot[a];
    const std::uint32_t slotB = _binned.Slot[b];
    const float overlap = _binned.Radius[a] + _binned.Radius[b] - SLOP;
    float inverseSqr = 1.0f;
    float depth = overlap;  // of the overlap to step, per unit of `away`
    if (distanceSqr > SAME_SPOT_SQR) {
        inverseSqr = 1.0f / distanceSqr;
        // Only an overlap beyond the slop needs the distance itself.
        depth = distanceSqr < overlap * overlap ? overlap * std::sqrt(inverseSqr) - 1.0f : 0.0f;
    } else {
        const float side = slotB > slotA ? 1.0f : -1.0f;
        awayX = _partingWay.x * side;
        awayZ = _partingWay.z * side;
    }
    const int priorityA = _binned.Priority[a];
    const int priorityB = _binned.Priority[b];
    if (priorityA == priorityB) {
        _members[slotA].Touch.Add(awayX, awayZ, inverseSqr, depth * 0.5f, false);
        _members[slotB].Touch.Add(-awayX, -awayZ, inverseSqr, depth * 0.5f, false);
    } else if (priorityA > priorityB) {
        _members[slotA].Touch.Add(awayX, awayZ, inverseSqr, depth, true);
    } else {
        _members[slotB].Touch.Add(-awayX, -awayZ, inverseSqr, depth, true);
    }
}

void NavMeshCrowd::Contact::Way::Add(float awayX, float awayZ, float weight) {
    X += awayX * weight;
    Z += awayZ * weight;
}

void NavMeshCrowd::Contact::Way::Normalize() {
    const float lengthSqr = X * X + Z * Z;
    if (lengthSqr <= 0.0f) return;
    const float scale = 1.0f / std::sqrt(lengthSqr);
    X *= scale;
    Z *= scale;
}

void NavMeshCrowd::Contact::Way::Block(Vector3& velocity) const {
    const float into = std::min(velocity.x * X + velocity.z * Z, 0.0f);
    velocity.x -= X * into;
    velocity.z -= Z * into;
}

void NavMeshCrowd::Contact::Add(float awayX, float awayZ, float inverseSqr, float depth, bool important) {
    _push.Add(awayX, awayZ, depth);
    (important ? _importantOut : _out).Add(awayX, awayZ, inverseSqr);
}

void NavMeshCrowd::Contact::Finish(float most) {
    const float pushSqr = _push.X * _push.X + _push.Z * _push.Z;
    if (pushSqr > most * most) {
        const float scale = most / std::sqrt(pushSqr);
        _push.X *= scale;
        _push.Z *= scale;
    }
    _out.Normalize();
    _importantOut.Normalize();
}

// One way out of those of its priority, then one of the more important, which has the last word.
void NavMeshCrowd::Contact::GiveWay(Vector3& velocity) const {
    _out.Block(velocity);
    _importantOut.Block(velocity);
}

}  // namespace engine
