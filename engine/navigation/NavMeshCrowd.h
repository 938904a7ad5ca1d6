#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Transform;

// The agents of the navigation world as upright cylinders, for keeping them out of each other.
// Each agent has a slot, in the order the agents joined, where it places its body after it
// moved. Once a frame, before the agents move, the crowd bins the bodies where their objects
// stand, whatever moved them since, into square cells of
// the ground plane and finds, for each body, those it touches among the cells next to its own,
// and the push that takes it clear of them: half of their overlap with one of its priority, all
// of it with a more important one (a lower priority), none with a less important one, which
// makes way instead. An agent walks no further into those it touches and steps out of them by
// its push as it moves.
class NavMeshCrowd {
public:
    struct Body {
        Vector3 Position{0.0f};  // of the cylinder's foot
        float Radius = 0.0f;
        float Height = 0.0f;
        int Priority = 0;
    };

    // What a body touches, as found at the last update.
    class Contact {
    public:
        // On the ground plane, at most the body's radius long.
        Vector3 Push() const { return {_push.X, 0.0f, _push.Z}; }
        // Takes out of the velocity what it has of a walk into those touched.
        void GiveWay(Vector3& velocity) const;

    private:
        friend class NavMeshCrowd;
        struct Way {
            float X = 0.0f;
            float Z = 0.0f;
            void Add(float awayX, float awayZ, float weight);
            void Normalize();
            void Block(Vector3& velocity) const;
        };

        // `away` points from the other body, on the ground plane; `depth` is the part of it to
        // step; `important` tells one of a lower priority.
        void Add(float awayX, float awayZ, float inverseSqr, float depth, bool important);
        // Once every contact is in: the push no longer than `most`, the ways out of unit length.
        void Finish(float most);

        Way _push;
        // Away from those touched, of its priority and of a lower one, the nearer weighing more.
        Way _out;
        Way _importantOut;
    };

    int Count() const { return static_cast<int>(_members.size()); }
    // The body stands where the transform is whenever the crowd is updated.
    void Add(const Transform& node, const Body& body) { _members.push_back({&node, body, Contact{}}); }
    void Remove(int slot);
    void Place(int slot, const Body& body) { _members[static_cast<std::size_t>(slot)].Shape = body; }
    const Body& BodyAt(int slot) const { return _members[static_cast<std::size_t>(slot)].Shape; }

    // Finds every body's contacts where their transforms stand now.
    void Update();
    const Contact& ContactOf(int slot) const { return _members[static_cast<std::size_t>(slot)].Touch; }
    // Asks for the memory of the slot's body and contact ahead of its agent's move.
    void Prefetch(int slot) const;

private:
    // The binned bodies, cell by cell in rows, each row from its first cell to its last.
    struct Columns {
        std::vector<float> X, Y, Z, Radius, Top;
        std::vector<int> Priority;
        std::vector<std::uint32_t> Slot, Cell;
        void Resize(std::size_t count);
    };
    // The bodies that come near one, as indices of the binned.
    struct Near {
        static constexpr int MOST = 32;  // far more than touch one where bodies do not stand in each other
        std::uint32_t Binned[MOST];
        int Count = 0;
    };

    int Column(float x) const;
    int Row(float z) const;
    std::uint32_t CellOf(Vector3 position) const;
    void LayGrid();
    void Sort();
    void FindNear(std::uint32_t a, std::uint32_t begin, std::uint32_t end, Near& near) const;
    void FindPairs(std::uint32_t a, int column, int row);
    // Notes the contact of two binned bodies on both that give way.
    void Touch(std::uint32_t a, std::uint32_t b);

    // A slot's body and contact, which its agent reads and writes together.
    struct Member {
        const Transform* Node;
        Body Shape;
        Contact Touch;
    };

    std::vector<Member> _members;        // by slot
    Columns _binned;
    std::vector<std::uint32_t> _cells;   // each body's, by slot
    std::vector<std::uint32_t> _starts;  // where each cell's bodies begin in _binned; one more at the end
    float _minX = 0.0f;
    float _minZ = 0.0f;
    int _columns = 0;
    int _rows = 0;
    float _inverseCellSize = 1.0f;
    float _largestRadius = 0.0f;
    // The way that two bodies on one spot part, which turns from frame to frame, so that a way
    // that the mesh blocks is not tried for ever.
    Vector3 _partingWay{1.0f, 0.0f, 0.0f};
    std::uint32_t _updates = 0;
};

}  // namespace engine
