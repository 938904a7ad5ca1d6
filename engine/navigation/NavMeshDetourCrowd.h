#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

class dtCrowd;
class dtNavMesh;

namespace engine {

// Local avoidance by Detour's crowd, for the comparison with the engine's own crowd: each agent
// on the mesh is a crowd agent that asks for the velocity its own steering wants; the crowd
// keeps it apart from the others (separation, and obstacle avoidance at low quality) and moves
// it over the mesh. The most important agents are obstacles only and move themselves.
class NavMeshDetourCrowd {
public:
    static constexpr int MOST_AGENTS = 8192;

    NavMeshDetourCrowd() = default;
    ~NavMeshDetourCrowd();
    NavMeshDetourCrowd(const NavMeshDetourCrowd&) = delete;
    NavMeshDetourCrowd& operator=(const NavMeshDetourCrowd&) = delete;

    struct Request {
        Vector3 Position;
        std::uint64_t Polygon;
        Vector3 Velocity;
        float Radius, Height, Speed, Acceleration;
        bool Steered;  // false for one that only stands in the others' way
    };
    struct Result {
        Vector3 Position;
        Vector3 Velocity;
        std::uint64_t Polygon;
    };

    // Slots follow the navigation system's agents.
    void Add() { _agents.push_back(-1); }
    void Remove(int slot);
    // The mesh the crowd walks; another one starts the crowd afresh.
    void Use(const dtNavMesh* mesh);
    bool Uses(const dtNavMesh* mesh) const { return _mesh == mesh && _crowd; }
    void Ask(int slot, const Request& request);
    void Leave(int slot);
    void Update(float dt);
    bool Moved(int slot, Result& result) const;

private:
    dtCrowd* _crowd = nullptr;
    const dtNavMesh* _mesh = nullptr;
    std::vector<int> _agents;  // each slot's crowd agent, or -1
};

}  // namespace engine
