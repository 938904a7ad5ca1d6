/*
 * Runs each slot's agent through one dtCrowd. Use picks the mesh and must come before the first
 * Ask, which needs a crowd; then Ask feeds in each agent's state, Update steps them all together,
 * and Moved reads back where each came out. Slots and crowd agents are tied by the indices in
 * _agents, where -1 marks a slot without a crowd agent.
 */
#include "engine/navigation/NavMeshDetourCrowd.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>

namespace engine {
namespace {

// Detour sizes its proximity grid and its search box for placing new agents from this radius.
constexpr float MOST_RADIUS = 1.0f;

// The low quality setting: few velocity samples.
dtObstacleAvoidanceParams LowQuality() {
    dtObstacleAvoidanceParams params{};
    params.velBias = 0.5f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 1;
    return params;
}

}  // namespace

NavMeshDetourCrowd::~NavMeshDetourCrowd() { dtFreeCrowd(_crowd); }

void NavMeshDetourCrowd::Remove(int slot) {
    // Before the erase, while the slot still finds its own crowd agent; the later slots then move
    // down by one.
    Leave(slot);
    _agents.erase(_agents.begin() + slot);
}

void NavMeshDetourCrowd::Use(const dtNavMesh* mesh) {
    if (Uses(mesh)) return;
    dtFreeCrowd(_crowd);
    _crowd = dtAllocCrowd();
    _mesh = mesh;
    _crowd->init(MOST_AGENTS, MOST_RADIUS, const_cast<dtNavMesh*>(mesh));
    const dtObstacleAvoidanceParams params = LowQuality();
    _crowd->setObstacleAvoidanceParams(0, &params);
    // The old indices belonged to the freed crowd; at -1, the next Ask adds each agent to the new
    // one.
    for (int& agent : _agents) agent = -1;
}

void NavMeshDetourCrowd::Ask(int slot, const Request& request) {
    dtCrowdAgentParams params{};
    params.radius = request.Radius;
    params.height = request.Height;
    // One that is not steered should keep the velocity it brings, so its limits lie out of the
    // way: standing still, it gets a top speed of 0 + 1 = 1.
    params.maxAcceleration = request.Steered ? request.Acceleration : 1000.0f;
    params.maxSpeed = request.Steered ? request.Speed : Math::Magnitude(request.Velocity) + 1.0f;
    params.collisionQueryRange = request.Radius * 8.0f;
    params.pathOptimizationRange = request.Radius * 30.0f;
    params.separationWeight = request.Steered ? 2.0f : 0.0f;
    // Without flags it neither separates nor avoids, yet the others still find it as a neighbour.
    params.updateFlags = request.Steered ? DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE : 0;
    params.obstacleAvoidanceType = 0;
    int& agent = _agents[static_cast<std::size_t>(slot)];
    if (agent < 0) agent = _crowd->addAgent(&request.Position.x, &params);
    // A full crowd gives -1, so the slot stays without an agent and the next Ask tries again.
    if (agent < 0) return;
    _crowd->updateAgentParameters(agent, &params);
    // Where it stands now, whatever moved it.
    dtCrowdAgent* crowdAgent = _crowd->getEditableAgent(agent);
    crowdAgent->npos[0] = request.Position.x;
    crowdAgent->npos[1] = request.Position.y;
    crowdAgent->npos[2] = request.Position.z;
    crowdAgent->corridor.reset(static_cast<dtPolyRef>(request.Polygon), &request.Position.x);
    crowdAgent->vel[0] = request.Velocity.x;
    crowdAgent->vel[1] = 0.0f;
    crowdAgent->vel[2] = request.Velocity.z;
    // addAgent marks an agent invalid when it finds no polygon near it, and the crowd passes over
    // such agents; the request brings its own polygon.
    crowdAgent->state = DT_CROWDAGENT_STATE_WALKING;
    _crowd->requestMoveVelocity(agent, &request.Velocity.x);
}

void NavMeshDetourCrowd::Leave(int slot) {
    int& agent = _agents[static_cast<std::size_t>(slot)];
    if (agent >= 0 && _crowd) _crowd->removeAgent(agent);
    agent = -1;
}

void NavMeshDetourCrowd::Update(float dt) {
    if (_crowd) _crowd->update(dt, nullptr);
}

bool NavMeshDetourCrowd::Moved(int slot, Result& result) const {
    const int agent = _agents[static_cast<std::size_t>(slot)];
    if (agent < 0 || !_crowd) return false;
    const dtCrowdAgent* crowdAgent = _crowd->getAgent(agent);
    // False leaves the result untouched, also when Detour lost the agent's place on the mesh
    // during the update.
    if (!crowdAgent->active || crowdAgent->state != DT_CROWDAGENT_STATE_WALKING) return false;
    result.Position = {crowdAgent->npos[0], crowdAgent->npos[1], crowdAgent->npos[2]};
    result.Velocity = {crowdAgent->vel[0], crowdAgent->vel[1], crowdAgent->vel[2]};
    result.Polygon = crowdAgent->corridor.getFirstPoly();
    return true;
}

}  // namespace engine
