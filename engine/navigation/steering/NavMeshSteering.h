#pragma once

#include <vector>

#include "engine/navigation/steering/NavMeshCrowd.h"

namespace engine {

class NavMeshAgent;
class NavMeshWorld;

// The agents switched on, and their bodies in the crowd, in the same slots. Each frame's step
// moves every agent, each kept out of the others as they stand when the step begins.
class NavMeshSteering {
public:
    explicit NavMeshSteering(const NavMeshWorld& world) : _world(world) {}
    NavMeshSteering(const NavMeshSteering&) = delete;
    NavMeshSteering& operator=(const NavMeshSteering&) = delete;

    // The running engine's; its navigation system holds it.
    static NavMeshSteering& Running();

    const NavMeshWorld& World() const { return _world; }
    NavMeshCrowd& Crowd() { return _crowd; }
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    // Takes the agent's new radius, height or priority.
    void Reshape(const NavMeshAgent& agent);
    // Moves every agent by one frame of dt seconds.
    void Step(float dt);

private:
    const NavMeshWorld& _world;
    std::vector<NavMeshAgent*> _agents;
    NavMeshCrowd _crowd;  // the agents' bodies, in the agents' slots
};

}  // namespace engine
