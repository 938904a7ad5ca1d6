#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "NavigationWorld.h"
#include "engine/navigation/steering/NavMeshAgent.h"

using namespace engine;

namespace {

// A little more than a crowd in a frame leaves of an overlap.
constexpr float TOUCHING = 0.02f;

// A 20 x 20 mesh around the origin, walkable from -9.5 to 9.5 on both axes, and the agents
// placed on it.
class CrowdWorld : public NavigationWorld {
public:
    CrowdWorld() {
        AddGround(-10, -10, 10, 10);
        Build({{0, 0, 0}, {20, 1, 20}});
        Scene().Load();
    }
    NavMeshAgent& Add(Vector3 at, float radius = 0.5f, int priority = 50) {
        GameObject& object = Scene().CreateGameObject("Walker" + std::to_string(_agents.size()));
        NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
        agent.SetRadius(radius);
        agent.SetAvoidancePriority(priority);
        agent.Warp(at);
        _agents.push_back(&agent);
        return agent;
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / DT + 0.5f); ++i) Engine.Tick(DT);
    }
    static Vector3 At(const NavMeshAgent& agent) { return agent.GetTransform().Position(); }
    static float Apart(const NavMeshAgent& a, const NavMeshAgent& b) {
        const Vector3 d = At(a) - At(b);
        return std::hypot(d.x, d.z);
    }
    // The most that any two agents stand inside each other.
    float DeepestOverlap() const {
        float deepest = 0.0f;
        for (std::size_t i = 0; i < _agents.size(); ++i)
            for (std::size_t j = i + 1; j < _agents.size(); ++j)
                deepest =
                    std::max(deepest, _agents[i]->Radius() + _agents[j]->Radius() - Apart(*_agents[i], *_agents[j]));
        return deepest;
    }

private:
    std::vector<NavMeshAgent*> _agents;
};

// Eight agents sent to one point from a ring around it: they close in and stand round it, each
// touching the next, none inside another at any frame.
TEST(NavMeshCrowd, AgentsSentToOnePointStandRoundItWithoutStandingInEachOther) {
    CrowdWorld world;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        const float angle = 0.785398f * static_cast<float>(i);
        agents.push_back(&world.Add({6.0f * std::cos(angle), 0.0f, 6.0f * std::sin(angle)}));
        agents.back()->SetSpeed(3.0f);
        ASSERT_TRUE(agents.back()->SetDestination({0, 0, 0}));
    }
    float deepest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        world.Engine.Tick(NavigationWorld::DT);
        deepest = std::max(deepest, world.DeepestOverlap());
    }
    EXPECT_LT(deepest, 0.1f);
    EXPECT_LT(world.DeepestOverlap(), TOUCHING);
    for (const NavMeshAgent* agent : agents) {
        const Vector3 at = CrowdWorld::At(*agent);
        EXPECT_LT(std::hypot(at.x, at.z), 2.0f) << "one stayed out of the crowd";
    }
}

// The agents of one priority share an overlap, on one spot too; a more important one keeps its
// place and the other steps out of all of it; neither stands in one above or below it.
TEST(NavMeshCrowd, AgentsStandingInEachOtherStepApartByTheirPriorities) {
    struct Case {
        const char* Name;
        Vector3 First, Second;
        int FirstPriority, SecondPriority;
        float FirstMoves, SecondMoves;  // in the first frame, away from the other; < 0 on one spot
        float Apart;                    // after a while
    };
    const Case cases[] = {
        // Half of the overlap of 0.8 each, but for the slop of 0.01 that is left alone.
        {"one priority", {-0.1f, 0, 0}, {0.1f, 0, 0}, 50, 50, 0.395f, 0.395f, 1.0f},
        {"on one spot", {0, 0, 0}, {0, 0, 0}, 50, 50, -1.0f, -1.0f, 1.0f},
        // All of it for one, but no more than its radius in one frame.
        {"the first more important", {-0.1f, 0, 0}, {0.1f, 0, 0}, 0, 50, 0.0f, 0.5f, 1.0f},
        {"the second more important", {-0.1f, 0, 0}, {0.1f, 0, 0}, 50, 10, 0.5f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CrowdWorld world;
        NavMeshAgent& first = world.Add(c.First, 0.5f, c.FirstPriority);
        NavMeshAgent& second = world.Add(c.Second, 0.5f, c.SecondPriority);
        const Vector3 firstFrom = CrowdWorld::At(first);
        const Vector3 secondFrom = CrowdWorld::At(second);
        world.Engine.Tick(NavigationWorld::DT);
        if (c.FirstMoves >= 0.0f) {
            EXPECT_NEAR(firstFrom.x - CrowdWorld::At(first).x, c.FirstMoves, 1e-3f);
            EXPECT_NEAR(CrowdWorld::At(second).x - secondFrom.x, c.SecondMoves, 1e-3f);
        }
        world.Run(0.5f);
        EXPECT_NEAR(CrowdWorld::Apart(first, second), c.Apart, TOUCHING);
    }
}

TEST(NavMeshCrowd, AgentsAtHeightsThatDoNotMeetAndAgentsSwitchedOffStandInNobodysWay) {
    NavigationWorld world;  // no mesh: they move freely
    GameObject& low = world.Scene().CreateGameObject("Low");
    GameObject& high = world.Scene().CreateGameObject("High");
    GameObject& off = world.Scene().CreateGameObject("Off");
    high.GetTransform().SetPosition({0.0f, 2.5f, 0.0f});
    off.GetTransform().SetPosition({0.1f, 0.0f, 0.0f});
    for (GameObject* object : {&low, &high, &off}) object->AddComponent<NavMeshAgent>();
    world.Scene().Load();
    off.GetComponent<NavMeshAgent>()->SetEnabled(false);
    for (int i = 0; i < 30; ++i) world.Engine.Tick(NavigationWorld::DT);
    EXPECT_EQ(low.GetTransform().Position(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(high.GetTransform().Position(), Vector3(0.0f, 2.5f, 0.0f));
}

// Bodies spread far apart take larger cells: two that stand in each other still part.
TEST(NavMeshCrowd, AgentsFarApartStillFindThoseThatTheyStandIn) {
    NavigationWorld world;  // no mesh: they move freely
    const Vector3 places[] = {{-0.1f, 0, 0}, {0.1f, 0, 0}, {40000.0f, 0, 0}, {0, 0, -30000.0f}};
    std::vector<Transform*> nodes;
    for (const Vector3& place : places) {
        GameObject& object = world.Scene().CreateGameObject("Walker");
        object.GetTransform().SetPosition(place);
        object.AddComponent<NavMeshAgent>();
        nodes.push_back(&object.GetTransform());
    }
    world.Scene().Load();
    for (int i = 0; i < 30; ++i) world.Engine.Tick(NavigationWorld::DT);
    EXPECT_NEAR(Math::Distance(nodes[0]->Position(), nodes[1]->Position()), 1.0f, TOUCHING);
    EXPECT_EQ(nodes[2]->Position(), places[2]);
}

// The player walks through a waiting enemy as it likes; the enemy gives way over the mesh,
// also where the edge of the mesh leaves it room only along the edge.
TEST(NavMeshCrowd, AMoreImportantAgentWalksItsWayAndTheOtherMakesWayOverTheMesh) {
    struct Case {
        const char* Name;
        Vector3 Walker, Waiting, Velocity;
    };
    const Case cases[] = {
        {"in the open", {-4.0f, 0, 0.1f}, {0, 0, 0}, {3.0f, 0, 0}},
        {"along the edge", {-4.0f, 0, 9.4f}, {0, 0, 9.5f}, {3.0f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CrowdWorld world;
        NavMeshAgent& walker = world.Add(c.Walker, 0.4f, 0);
        NavMeshAgent& waiting = world.Add(c.Waiting, 0.4f, 50);
        const Vector3 from = CrowdWorld::At(walker);
        float deepest = 0.0f;
        for (int frame = 1; frame <= 150; ++frame) {
            walker.SetVelocity(c.Velocity);
            world.Engine.Tick(NavigationWorld::DT);
            EXPECT_NEAR(CrowdWorld::At(walker).x,
                        from.x + c.Velocity.x * NavigationWorld::DT * static_cast<float>(frame), 1e-3f);
            deepest = std::max(deepest, world.DeepestOverlap());
            ASSERT_TRUE(waiting.IsOnNavMesh());
            ASSERT_LE(std::abs(CrowdWorld::At(waiting).z), 9.5f + 1e-3f);
        }
        // It may stand in the walker by as much as the walker comes on in a frame.
        EXPECT_LT(deepest, c.Velocity.x * NavigationWorld::DT + TOUCHING);
    }
}

// An object that walks by itself while its agent is off stops where it touches an agent, and
// the agent makes way for half of what is left.
TEST(NavMeshCrowd, AnObjectWalkingWithItsAgentOffKeepsOutOfTheAgents) {
    CrowdWorld world;
    NavMeshAgent& standing = world.Add({0, 0, 0});
    NavMeshAgent& walker = world.Add({-3.0f, 0, 0});
    walker.SetEnabled(false);
    Transform& walking = walker.GetTransform();
    for (int frame = 0; frame < 120; ++frame) {
        walking.SetPosition(walking.Position() + walker.ClearMove({3.0f * NavigationWorld::DT, 0.0f, 0.0f}));
        world.Engine.Tick(NavigationWorld::DT);
        EXPECT_GT(CrowdWorld::Apart(standing, walker), 1.0f - 0.06f);
    }
    EXPECT_NEAR(CrowdWorld::Apart(standing, walker), 1.0f, 0.06f);
}

}  // namespace
