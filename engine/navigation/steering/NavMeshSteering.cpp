#include "engine/navigation/steering/NavMeshSteering.h"

#include "engine/core/Transform.h"
#include "engine/navigation/steering/NavMeshAgent.h"

namespace engine {

void NavMeshSteering::Add(NavMeshAgent& agent) {
    if (agent._slot >= 0) return;
    agent._slot = static_cast<int>(_agents.size());
    _agents.push_back(&agent);
    _crowd.Add(agent.GetTransform(), agent.CrowdBody());
}

// The last agent takes the slot of the one that leaves: agents come and go by the thousand.
void NavMeshSteering::Remove(NavMeshAgent& agent) {
    const int slot = agent._slot;
    if (slot < 0) return;
    NavMeshAgent* last = _agents.back();
    _agents[static_cast<std::size_t>(slot)] = last;
    last->_slot = slot;
    _agents.pop_back();
    _crowd.Remove(slot);
    agent._slot = -1;
}

void NavMeshSteering::Reshape(const NavMeshAgent& agent) {
    if (agent._slot >= 0) _crowd.Reshape(agent._slot, agent.CrowdBody());
}

void NavMeshSteering::Step(float dt) {
    _crowd.Update();
    // As with the frame's updates: the agents' memory and their transforms' asked for ahead;
    // and in a crowd too large for the caches, since a move marks them stale, their
    // transforms' children, a stage at a time.
    constexpr std::size_t AGENT_AHEAD = 8;
    constexpr std::size_t TRANSFORM_AHEAD = 6;
    constexpr std::size_t CHILD_LIST_AHEAD = 4;
    constexpr std::size_t CHILDREN_AHEAD = 2;
    constexpr std::size_t CHILDREN_FROM = 2048;
    const bool children = _agents.size() >= CHILDREN_FROM;
    const auto transform = [this](std::size_t at) -> const Transform& { return _agents[at]->GetTransform(); };
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        const std::size_t count = _agents.size();
        if (i + AGENT_AHEAD < count) {
            _agents[i + AGENT_AHEAD]->PrefetchStep();
            _crowd.Prefetch(static_cast<int>(i + AGENT_AHEAD));
        }
        if (i + TRANSFORM_AHEAD < count) transform(i + TRANSFORM_AHEAD).PrefetchPlacement();
        if (children && i + CHILD_LIST_AHEAD < count) transform(i + CHILD_LIST_AHEAD).PrefetchChildList();
        if (children && i + CHILDREN_AHEAD < count) transform(i + CHILDREN_AHEAD).PrefetchChildren();
        _agents[i]->Step(dt, _crowd, static_cast<int>(i));
    }
}

}  // namespace engine
