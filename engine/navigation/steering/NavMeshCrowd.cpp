#include "engine/navigation/steering/NavMeshCrowd.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Transform.h"

namespace engine {
namespace {

// Cells no smaller than this, so that a crowd of tiny agents does not spread over many.
constexpr float SMALLEST_CELL = 0.5f;
// A grid over bodies spread far apart has larger cells rather than more of them; it gives up
// doubling them only where a body stands infinitely far.
constexpr float MOST_CELLS = 16384.0f;
constexpr int MOST_DOUBLINGS = 64;
constexpr float FEWEST_CELLS = 64.0f;
constexpr float CELLS_PER_BODY = 4.0f;
// Closer than this two bodies stand on one spot and part along the frame's parting way.
constexpr float SAME_SPOT_SQR = 1e-8f;
// An overlap this small is left alone, so that a crowd pressed together comes to rest.
constexpr float SLOP = 0.01f;
// Bodies this close count as touching: neither walks into the other.
constexpr float CONTACT = 0.05f;
constexpr float GOLDEN_ANGLE = 2.39996323f;

// Room for twice as many whenever it runs out, so that a crowd meets a new most only a few times.
template <typename Vector>
void Fit(Vector& vector, std::size_t count) {
    if (vector.capacity() < count) vector.reserve(std::bit_ceil(count));
    vector.resize(count);
}

}  // namespace

NavMeshCrowd::NavMeshCrowd() {
    _members.reserve(ROOM);
    _found.reserve(ROOM);
    _passing.reserve(ROOM);
    _reach.reserve(ROOM);
    _standing.reserve(ROOM);
    _cells.reserve(ROOM);
}

void NavMeshCrowd::Add(const Transform& node, const Body& body) {
    _members.push_back({&node, body});
    _found.emplace_back();
}

void NavMeshCrowd::Remove(int slot) {
    const auto at = static_cast<std::size_t>(slot);
    _members[at] = _members.back();
    _members.pop_back();
    _found[at] = _found.back();
    _found.pop_back();
}

void NavMeshCrowd::Reshape(int slot, const Body& body) {
    Body& shape = _members[static_cast<std::size_t>(slot)].Shape;
    shape.Radius = body.Radius;
    shape.Height = body.Height;
    shape.Priority = body.Priority;
}

// A contact may lie across two lines.
void NavMeshCrowd::Prefetch(int slot) const {
    const auto at = static_cast<std::size_t>(slot);
    if (at >= _found.size()) return;
    const auto* contact = reinterpret_cast<const char*>(&_found[at]);
    __builtin_prefetch(contact, 1);
    __builtin_prefetch(contact + sizeof(Contact) - 1, 1);
}

int NavMeshCrowd::Column(float x) const {
    return std::clamp(static_cast<int>((x - _minX) * _inverseCellSize), 0, _columns - 1);
}

int NavMeshCrowd::Row(float z) const {
    return std::clamp(static_cast<int>((z - _minZ) * _inverseCellSize), 0, _rows - 1);
}

void NavMeshCrowd::Update() {
    ++_updates;
    const float angle = GOLDEN_ANGLE * static_cast<float>(_updates);
    _partingWay = {std::cos(angle), 0.0f, std::sin(angle)};
    LayGrid();
    Sort();
    _passing.clear();
    // In the order of the cells, each pair once: from the one of them whose cell comes first.
    const auto columns = static_cast<std::uint32_t>(_columns);
    const auto cells = static_cast<std::uint32_t>(_starts.size() - 1);
    for (std::uint32_t cell = 0, column = 0; cell < cells; ++cell, column = column + 1 < columns ? column + 1 : 0)
        for (std::uint32_t a = _starts[cell]; a < _starts[cell + 1]; ++a) FindPairs(a, cell, column);
    for (std::size_t slot = 0; slot < _members.size(); ++slot) _found[slot].Finish(_members[slot].Shape.Radius);
}

void NavMeshCrowd::LayGrid() {
    _largestRadius = 0.0f;
    _minX = _minZ = std::numeric_limits<float>::max();
    _maxX = _maxZ = std::numeric_limits<float>::lowest();
    const auto extend = [this](const Body& body) {
        _largestRadius = std::max(_largestRadius, body.Radius);
        _minX = std::min(_minX, body.Position.x);
        _minZ = std::min(_minZ, body.Position.z);
        _maxX = std::max(_maxX, body.Position.x);
        _maxZ = std::max(_maxZ, body.Position.z);
    };
    std::fill(_found.begin(), _found.end(), Contact{});
    constexpr std::size_t AHEAD = 8;
    for (std::size_t i = 0; i < _members.size(); ++i) {
        if (i + AHEAD < _members.size()) _members[i + AHEAD].Node->PrefetchPlacement();
        Member& member = _members[i];
        member.Shape.Position = member.Node->Position();
        extend(member.Shape);
    }
    for (const Member& passing : _passing) extend(passing.Shape);
    if (_members.empty() && _passing.empty()) _minX = _minZ = _maxX = _maxZ = 0.0f;
    // As wide as two of the largest bodies touch: every pair that touches lies in cells next to each other.
    float cellSize = std::max(2.0f * _largestRadius + CONTACT, SMALLEST_CELL);
    const auto cells = [&] { return ((_maxX - _minX) / cellSize + 1.0f) * ((_maxZ - _minZ) / cellSize + 1.0f); };
    // A few cells a body: a grid that every frame clears and counts through is not to cost more than the bodies.
    const float most = std::min(
        MOST_CELLS, std::max(FEWEST_CELLS, CELLS_PER_BODY * static_cast<float>(_members.size() + _passing.size())));
    for (int doubled = 0; doubled < MOST_DOUBLINGS && cells() > most; ++doubled) cellSize *= 2.0f;
    _inverseCellSize = 1.0f / cellSize;
    _columns = static_cast<int>((_maxX - _minX) * _inverseCellSize) + 1;
    _rows = static_cast<int>((_maxZ - _minZ) * _inverseCellSize) + 1;
}

// A counting sort by cell, which keeps the order of the agents' slots, then of those passing,
// within each.
void NavMeshCrowd::Sort() {
    const std::size_t agents = _members.size();
    const std::size_t count = agents + _passing.size();
    const auto member = [&](std::size_t i) -> const Member& { return i < agents ? _members[i] : _passing[i - agents]; };
    // Room for the most cells at once, so that a crowd that spreads out never asks for more.
    _starts.reserve(static_cast<std::size_t>(MOST_CELLS) + 2);
    _starts.assign(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows) + 1, 0);
    Fit(_cells, count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 position = member(i).Shape.Position;
        _cells[i] = static_cast<std::uint32_t>(Row(position.z) * _columns + Column(position.x));
        ++_starts[_cells[i]];
    }
    for (std::size_t c = 1; c < _starts.size(); ++c) _starts[c] += _starts[c - 1];
    Fit(_reach, count);
    Fit(_standing, count);
    for (std::size_t i = count; i-- > 0;) Bin(member(i), i < agents ? static_cast<std::uint32_t>(i) : NO_SLOT, i);
}

void NavMeshCrowd::Bin(const Member& member, std::uint32_t slot, std::size_t i) {
    const Body& body = member.Shape;
    const std::uint32_t at = --_starts[_cells[i]];
    _reach[at] = {body.Position.x, body.Position.z, body.Radius};
    _standing[at] = {body.Position.y, body.Position.y + body.Height, body.Priority, slot, member.Node};
}

// Taken without branches, since most do not come near enough.
void NavMeshCrowd::FindNear(Reach body, std::uint32_t begin, std::uint32_t end, Near& near) const {
    const float radius = body.Radius + CONTACT;
    for (std::uint32_t b = begin; b < end && near.Count < Near::MOST; ++b) {
        const Reach& other = _reach[b];
        const float dx = body.X - other.X;
        const float dz = body.Z - other.Z;
        const float reach = radius + other.Radius;
        near.Binned[near.Count] = b;
        near.Count += dx * dx + dz * dz < reach * reach ? 1 : 0;
    }
}

// Those that come after it in its own cell and in the next one of its row, and those in the
// three cells next to its own in the next row.
void NavMeshCrowd::FindPairs(std::uint32_t a, std::uint32_t cell, std::uint32_t column) {
    const auto columns = static_cast<std::uint32_t>(_columns);
    const Reach body = _reach[a];
    const std::uint32_t across = column + 1 < columns ? 2 : 1;
    Near near;
    FindNear(body, a + 1, _starts[cell + across], near);
    if (cell + columns < _starts.size() - 1) {
        const std::uint32_t below = cell + columns;
        FindNear(body, _starts[below - (column > 0 ? 1 : 0)], _starts[below + across], near);
    }
    for (int n = 0; n < near.Count; ++n) Touch(a, near.Binned[n]);
}

// For two bodies that touch, given the way from the second to the first: that way (of unit
// length when they stand on one spot, along the parting way turned by `side`), one over its
// squared length, and the part of it to step out of their overlap.
NavMeshCrowd::Meeting NavMeshCrowd::Meet(float awayX, float awayZ, float radii, float side) const {
    const float distanceSqr = awayX * awayX + awayZ * awayZ;
    const float overlap = radii - SLOP;
    if (distanceSqr <= SAME_SPOT_SQR) return {_partingWay.x * side, _partingWay.z * side, 1.0f, overlap};
    const float inverseSqr = 1.0f / distanceSqr;
    // Only an overlap beyond the slop counts. Masked rather than branched on: in a crowd pressed
    // together either is as likely.
    const float depth = overlap * std::sqrt(inverseSqr) - 1.0f;
    const std::uint32_t beyond = distanceSqr < overlap * overlap ? ~0u : 0u;
    return {awayX, awayZ, inverseSqr, std::bit_cast<float>(std::bit_cast<std::uint32_t>(depth) & beyond)};
}

// Opposite ways for two on one spot: the one whose transform comes first in memory takes this one.
float NavMeshCrowd::Side(const Transform* a, const Transform* b) {
    return std::less<const Transform*>{}(a, b) ? 1.0f : -1.0f;
}

void NavMeshCrowd::Touch(std::uint32_t a, std::uint32_t b) {
    const Standing& first = _standing[a];
    const Standing& second = _standing[b];
    // An agent switched on after its object passed in the same frame stands there twice.
    if ((first.Slot == NO_SLOT && second.Slot == NO_SLOT) || first.Node == second.Node) return;
    if (first.Y >= second.Top || second.Y >= first.Top) return;
    const Reach& reachA = _reach[a];
    const Reach& reachB = _reach[b];
    const Meeting meeting =
        Meet(reachA.X - reachB.X, reachA.Z - reachB.Z, reachA.Radius + reachB.Radius, Side(first.Node, second.Node));
    const bool equal = first.Priority == second.Priority;
    const float depth = meeting.Depth * (equal ? 0.5f : 1.0f);
    if (first.Slot != NO_SLOT && first.Priority >= second.Priority)
        _found[first.Slot].Add(meeting.AwayX, meeting.AwayZ, meeting.InverseSqr, depth, !equal);
    if (second.Slot != NO_SLOT && second.Priority >= first.Priority)
        _found[second.Slot].Add(-meeting.AwayX, -meeting.AwayZ, meeting.InverseSqr, depth, !equal);
}

NavMeshCrowd::Contact NavMeshCrowd::ContactAt(const Transform& node, const Body& body) const {
    Contact contact;
    const float reach = body.Radius + _largestRadius + CONTACT;
    const Vector3 p = body.Position;
    if (_reach.empty() || p.x + reach < _minX || p.x - reach > _maxX || p.z + reach < _minZ || p.z - reach > _maxZ)
        return contact;
    const int x0 = Column(p.x - reach);
    const int x1 = Column(p.x + reach);
    Near near;
    for (int z = Row(p.z - reach); z <= Row(p.z + reach); ++z) {
        const auto first = static_cast<std::size_t>(z * _columns + x0);
        const auto last = static_cast<std::size_t>(z * _columns + x1);
        FindNear({p.x, p.z, body.Radius}, _starts[first], _starts[last + 1], near);
    }
    for (int n = 0; n < near.Count; ++n) {
        const std::uint32_t b = near.Binned[n];
        const Standing& other = _standing[b];
        if (other.Node == &node || other.Priority > body.Priority || p.y >= other.Top || other.Y >= p.y + body.Height)
            continue;
        const Meeting meeting =
            Meet(p.x - _reach[b].X, p.z - _reach[b].Z, body.Radius + _reach[b].Radius, Side(&node, other.Node));
        const bool equal = other.Priority == body.Priority;
        contact.Add(meeting.AwayX, meeting.AwayZ, meeting.InverseSqr, meeting.Depth * (equal ? 0.5f : 1.0f), !equal);
    }
    contact.Finish(body.Radius);
    return contact;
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

// One way out of those of its priority, then one out of the more important, which has the last word.
void NavMeshCrowd::Contact::GiveWay(Vector3& velocity) const {
    _out.Block(velocity);
    _importantOut.Block(velocity);
}

}  // namespace engine
