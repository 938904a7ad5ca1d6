#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Transform;

// The agents of the navigation world as upright cylinders, for keeping them out of each other.
// Each agent has a slot with its body and its contact; the last one takes the slot of one that
// leaves. Once a
// frame, before the agents move, the crowd bins the bodies where their objects stand, whatever
// moved them since, into square cells of the ground plane, and finds for each body those it
// touches among the cells next to its own: the push that takes it clear of them (half of the
// overlap with one of its priority, all of it with a more important one, of a lower priority,
// and none with a less important one, which makes way instead) and the ways out of them, into
// which it may not walk. An object that moves by itself while its agent is off can ask for its
// own contact and stand in the crowd for the next update.
class NavMeshCrowd {
public:
    struct Body {
        Vector3 Position{0.0f};  // of the cylinder's foot
        float Radius = 0.0f;
        float Height = 0.0f;
        int Priority = 0;
    };

    // What a body touches.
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

    // With room for a busy scene.
    NavMeshCrowd();

    int Count() const { return static_cast<int>(_members.size()); }
    // The body stands where the transform is whenever the crowd is updated.
    void Add(const Transform& node, const Body& body);
    void Remove(int slot);
    // The body's size and priority, as its agent has them now.
    void Reshape(int slot, const Body& body);
    const Contact& ContactOf(int slot) const { return _found[static_cast<std::size_t>(slot)]; }
    // Asks for the memory of the slot's contact ahead of its agent's move.
    void Prefetch(int slot) const;

    // For an object that moves by itself: its contact with the bodies of the last update but
    // its own, and its body at the next update only.
    Contact ContactAt(const Transform& node, const Body& body) const;
    void Pass(const Transform& node, const Body& body) { _passing.push_back({&node, body}); }

    // Finds every agent's contact where the agents' objects stand now.
    void Update();

private:
    struct Member {
        const Transform* Node;
        Body Shape;
    };
    // A binned body as the search for those near it reads it; and as a meeting with one found
    // near reads it, with its slot if it is an agent's: those passing have none.
    struct Reach {
        float X, Z, Radius;
    };
    struct Standing {
        float Y, Top;
        int Priority;
        std::uint32_t Slot;
        const Transform* Node;
    };
    // The bodies that come near one, as indices of the binned.
    struct Near {
        static constexpr int MOST = 32;  // far more than touch one where bodies do not stand in each other
        std::uint32_t Binned[MOST];
        int Count = 0;
    };
    static constexpr std::uint32_t NO_SLOT = ~0u;
    static constexpr std::size_t ROOM = 256;

    int Column(float x) const;
    int Row(float z) const;
    void LayGrid();
    void Sort();
    void Bin(const Member& member, std::uint32_t slot, std::size_t i);
    // Adds to `near` the bodies binned from begin to end that come near enough to touch this one.
    void FindNear(Reach body, std::uint32_t begin, std::uint32_t end, Near& near) const;
    void FindPairs(std::uint32_t a, std::uint32_t cell, std::uint32_t column);
    struct Meeting {
        float AwayX, AwayZ, InverseSqr, Depth;
    };
    Meeting Meet(float awayX, float awayZ, float radii, float side) const;
    static float Side(const Transform* a, const Transform* b);
    // Notes the contact of two binned bodies on those of them that give way and have a slot.
    void Touch(std::uint32_t a, std::uint32_t b);

    // By slot: the agents' bodies, and apart from them what each touches, which the search for
    // pairs writes in no order and the agents' moves read.
    std::vector<Member> _members;
    std::vector<Contact> _found;
    std::vector<Member> _passing;  // for the next update
    // The bodies binned, cell by cell in rows, each row from its first cell to its last.
    std::vector<Reach> _reach;
    std::vector<Standing> _standing;
    std::vector<std::uint32_t> _cells;   // each body's, in the order binned from
    std::vector<std::uint32_t> _starts;  // where each cell's bodies begin among the binned; one more at the end
    float _minX = 0.0f;
    float _minZ = 0.0f;
    float _maxX = 0.0f;
    float _maxZ = 0.0f;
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
