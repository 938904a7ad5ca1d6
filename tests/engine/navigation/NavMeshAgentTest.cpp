/*
 * Walks single agents over small meshes made of box grounds, one engine tick at a time, and checks
 * where they stand, how fast they go and when their path ends. Every test builds its mesh first,
 * then adds the agent and loads the scene, and only after that warps it or gives it a velocity or
 * a destination. Ticks then alternate with reads of the transform, so that the steps of a walk are
 * checked and not just its end. Where exact heights matter, NavMesh::SamplePosition is the
 * reference that the agent's own lookup has to match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "NavigationWorld.h"
#include "engine/navigation/steering/NavMeshAgent.h"

using namespace engine;

namespace {

// A 20 x 20 mesh around the origin, walkable from -9.5 to 9.5 on both axes, and one agent.
class AgentWorld : public NavigationWorld {
public:
    AgentWorld() {
        AddGround(-10, -10, 10, 10);
        // The box is a centre and a full size, so this one spans -10 to 10 in x and z, exactly the
        // ground added above, and -0.5 to 0.5 in height.
        Build({{0, 0, 0}, {20, 1, 20}});
        GameObject& object = Scene().CreateGameObject("Walker");
        Agent = &object.AddComponent<NavMeshAgent>();
        Scene().Load();
    }
    Vector3 Position() const { return Agent->GetTransform().Position(); }
    void Run(float seconds) {
        // Adding a half before the cast rounds to the nearest count of frames. Without it a
        // quotient of 14.9999 would be cut to 14 and the run would end a frame early.
        for (int i = 0; i < static_cast<int>(seconds / DT + 0.5f); ++i) Engine.Tick(DT);
    }

    // Set once in the constructor and not freed here: the component belongs to the scene's object,
    // so the pointer is good only as long as that object is.
    NavMeshAgent* Agent;
};

TEST(NavMeshAgent, ReachesItsDestinationAtAboutItsSpeed) {
    AgentWorld world;
    ASSERT_TRUE(world.Agent->Warp({-8, 0, 0}));
    world.Agent->SetSpeed(2.0f);
    // From rest, 2.0 at 50 per second takes 0.04 s, so speeding up hardly shifts the times and
    // places expected below.
    world.Agent->SetAcceleration(50.0f);
    ASSERT_TRUE(world.Agent->SetDestination({8, 0, 0}));
    EXPECT_TRUE(world.Agent->HasPath());
    EXPECT_NEAR(world.Agent->RemainingDistance(), 16.0f, 0.25f);

    // 4 s at 2.0 cover 8 of the 16 units, which puts the agent at x = 0, still at full speed.
    world.Run(4.0f);
    EXPECT_NEAR(Math::Magnitude(world.Agent->Velocity()), 2.0f, 1e-3f);
    EXPECT_NEAR(world.Position().x, 0.0f, 0.2f);
    EXPECT_NEAR(world.Position().y, 0.0f, 0.15f);

    int frames = 0;
    // The end of the path is what stops the loop; the cap of 1200 frames only keeps a stuck agent
    // from hanging the test.
    while (world.Agent->HasPath() && frames < 1200) {
        world.Engine.Tick(NavigationWorld::DT);
        ++frames;
    }
    const float seconds = 4.0f + static_cast<float>(frames) * NavigationWorld::DT;
    // 16 units at 2.0 take 8 s; the 0.4 leaves room for speeding up and for the arrival.
    EXPECT_NEAR(seconds, 8.0f, 0.4f);
    EXPECT_NEAR(world.Position().x, 8.0f, 0.01f);
    EXPECT_NEAR(world.Position().z, 0.0f, 0.01f);
    // Compared exactly: on arrival the velocity has to be zero and not merely small.
    EXPECT_EQ(world.Agent->Velocity(), Vectors::Zero);
}

// Along the line where the mesh's tiles meet each step stays a step: the surface move there
// once slid the agent to the far end of its polygon.
TEST(NavMeshAgent, WalksAlongTheBorderOfTwoTilesStepByStep) {
    AgentWorld world;
    // The second start is a rounding error to the other side of x = 0, so a lookup that picks the
    // neighbouring tile is tried as well. Both rounds use one agent, which the warp takes back to
    // z = -6.
    for (const float x : {0.0f, -2.6e-7f}) {
        SCOPED_TRACE(x);
        ASSERT_TRUE(world.Agent->Warp({x, 0, -6}));
        world.Agent->SetSpeed(3.0f);
        ASSERT_TRUE(world.Agent->SetDestination({0, 0, 6}));
        float z = world.Position().z;
        // 12 units at 3.0 take 4 s, about 240 frames, so 300 leave some to spare.
        for (int frame = 0; frame < 300 && world.Agent->HasPath(); ++frame) {
            world.Engine.Tick(NavigationWorld::DT);
            // A frame may carry the agent no further than speed times frame time. A jump breaks
            // this in the frame where it happens, while the check of the end point alone would
            // still pass.
            EXPECT_NEAR(world.Position().z, z, 3.0f * NavigationWorld::DT + 1e-3f);
            EXPECT_GE(world.Position().z, z - 1e-4f);
            z = world.Position().z;
        }
        EXPECT_NEAR(world.Position().z, 6.0f, 0.01f);
    }
}

TEST(NavMeshAgent, WalksAroundWhatIsNotWalkable) {
    NavigationWorld world;
    // Two strips with a gap between z = -2 and 2, joined only by the third ground at the east end,
    // from x = 6 on.
    world.AddGround(-10, -10, 10, -2);
    world.AddGround(-10, 2, 10, 10);
    world.AddGround(6, -2, 10, 2);
    world.Build({{0, 0, 0}, {20, 1, 20}});
    auto& agent = world.Scene().CreateGameObject("Walker").AddComponent<NavMeshAgent>();
    world.Scene().Load();
    agent.Warp({-8, 0, -6});
    agent.SetSpeed(4.0f);
    // Start and goal share x = -8, so the straight line between them leads right over the gap.
    ASSERT_TRUE(agent.SetDestination({-8, 0, 6}));

    float eastmost = -100.0f;
    // The detour runs from x = -8 to beyond 6 and back, at least 28 units or 7 s at 4.0; the cap
    // is 30 s.
    for (int frame = 0; frame < 60 * 30 && agent.HasPath(); ++frame) {
        world.Engine.Tick(NavigationWorld::DT);
        eastmost = std::max(eastmost, agent.GetTransform().Position().x);
        // Never over the gap, except at the crossing.
        const Vector3 p = agent.GetTransform().Position();
        if (p.z > -2.0f && p.z < 2.0f) {
            EXPECT_GT(p.x, 5.9f);
        }
    }
    EXPECT_FALSE(agent.HasPath());
    // Shows that the crossing was really used. The check inside the loop would also pass for an
    // agent that never came between z = -2 and 2.
    EXPECT_GT(eastmost, 6.0f);
    EXPECT_NEAR(agent.GetTransform().Position().x, -8.0f, 0.05f);
    EXPECT_NEAR(agent.GetTransform().Position().z, 6.0f, 0.05f);
}

TEST(NavMeshAgent, MovesWithASetVelocityThenBrakesWithoutAPath) {
    AgentWorld world;
    world.Agent->SetSpeed(4.5f);
    world.Agent->SetAcceleration(9.0f);
    // 0.6 and 0.8 are the sides of a right triangle with a long side of 1, so the speed is 4.5,
    // the same as the agent's own, and the braking below starts from a round number.
    const Vector3 velocity{0.6f * 4.5f, 0.0f, 0.8f * 4.5f};
    world.Agent->SetVelocity(velocity);
    EXPECT_EQ(world.Agent->Velocity(), velocity);

    world.Engine.Tick(NavigationWorld::DT);
    // The first tick after SetVelocity still moves at the full velocity; braking begins with the
    // next one. The distances below are therefore one whole frame's worth.
    EXPECT_EQ(world.Agent->Velocity(), velocity);
    EXPECT_NEAR(world.Position().x, velocity.x * NavigationWorld::DT, 1e-4f);
    EXPECT_NEAR(world.Position().z, velocity.z * NavigationWorld::DT, 1e-4f);

    // Left alone, it slows at its acceleration: 4.5 at 9 per second takes half a second.
    world.Run(0.25f);
    // 2.25 is left after 0.25 s. The 0.3 s that follow bring the braking to 0.55 s, just past the
    // 0.5 s it needs.
    EXPECT_NEAR(Math::Magnitude(world.Agent->Velocity()), 4.5f - 9.0f * 0.25f, 0.01f);
    world.Run(0.3f);
    EXPECT_EQ(world.Agent->Velocity(), Vectors::Zero);
    const Vector3 stopped = world.Position();
    world.Run(0.5f);
    // Exact equality, so that an agent at rest does not creep even by a rounding error.
    EXPECT_EQ(world.Position(), stopped);
}

TEST(NavMeshAgent, ASetVelocitySlidesAlongTheEdgeOfTheMesh) {
    AgentWorld world;
    for (int i = 0; i < 300; ++i) {
        // Set anew before each tick, because a velocity left alone is braked from the second tick
        // on.
        world.Agent->SetVelocity({5.0f, 0.0f, 1.0f});
        world.Engine.Tick(NavigationWorld::DT);
    }
    // In 300 frames, 5 s, the agent would get to x = 25 if nothing held it, and to z = 5. Stopping
    // near 9.5 in x while z still passes 4 shows that the edge takes away only the part of the
    // motion that points across it.
    EXPECT_NEAR(world.Position().x, 9.5f, 0.2f);
    EXPECT_GT(world.Position().z, 4.0f);
    EXPECT_TRUE(world.Agent->IsOnNavMesh());
}

TEST(NavMeshAgent, SwitchedOffDoesNotMoveAndHasNoVelocity) {
    AgentWorld world;
    const Vector3 standing = world.Position();  // on the surface, which lies a little above 0
    world.Agent->SetVelocity({1.0f, 0.0f, 0.0f});
    world.Agent->SetEnabled(false);
    // Read without a tick in between: switching off clears the velocity at once.
    EXPECT_EQ(world.Agent->Velocity(), Vectors::Zero);
    EXPECT_FALSE(world.Agent->SetDestination({5, 0, 5}));
    EXPECT_FALSE(world.Agent->IsOnNavMesh());
    // Unlike the velocity above, this one is given while the agent is off, and it must not move
    // the object during the second that follows.
    world.Agent->SetVelocity({1.0f, 0.0f, 0.0f});
    world.Run(1.0f);
    EXPECT_EQ(world.Position(), standing);

    world.Agent->SetEnabled(true);
    // Switching on finds the mesh again by itself, before any tick or warp.
    EXPECT_TRUE(world.Agent->IsOnNavMesh());
    EXPECT_TRUE(world.Agent->SetDestination({5, 0, 0}));
    world.Run(1.0f);
    EXPECT_GT(world.Position().x, 1.0f);
}

TEST(NavMeshAgent, TurnsItsObjectOnlyWhenAskedAndAtItsAngularSpeed) {
    struct Case {
        const char* Name;
        bool UpdateRotation;
        float AngularSpeed;
        float ExpectedYaw;  // after 0.5 s of walking along +x, starting along +z
    };
    const Case cases[] = {
        {"turns at 90 degrees per second", true, 90.0f, 45.0f},
        {"turns fully when fast enough", true, 720.0f, 90.0f},
        {"an angular speed of 0 keeps the facing", true, 0.0f, 0.0f},
        {"no rotation updates keep the facing", false, 720.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AgentWorld world;
        world.Agent->SetUpdateRotation(c.UpdateRotation);
        world.Agent->SetAngularSpeed(c.AngularSpeed);
        // 30 frames are the half second of the table. 90 degrees per second give 45; 720 would
        // give 360, but the turn ends at the heading, 90 degrees from the start.
        for (int i = 0; i < 30; ++i) {
            world.Agent->SetVelocity({1.0f, 0.0f, 0.0f});
            world.Engine.Tick(NavigationWorld::DT);
        }
        // The angle between two rotations has no sign, so a turn to the wrong side would give the
        // same number. The x of the forward direction below tells the two sides apart.
        const float yaw = Math::Angle(Quaternion{IdentityRotation()}, world.Agent->GetTransform().Rotation());
        EXPECT_NEAR(yaw, c.ExpectedYaw, 0.5f);
        EXPECT_GE(world.Agent->GetTransform().Forward().x, 0.0f);  // towards +x, never away
    }
}

TEST(NavMeshAgent, IsOnTheMeshOnlyWhereTheMeshIsAndWarpsThere) {
    AgentWorld world;
    EXPECT_TRUE(world.Agent->IsOnNavMesh());
    // Gives the agent a path, so that the failed warp below has one to drop.
    EXPECT_TRUE(world.Agent->SetDestination({5, 0, 5}));
    // A warp to a place off the mesh returns false but still moves the object there, to exactly
    // the point given.
    EXPECT_FALSE(world.Agent->Warp({30, 0, 0}));
    EXPECT_FALSE(world.Agent->HasPath());
    EXPECT_EQ(world.Position(), Vector3(30, 0, 0));
    EXPECT_FALSE(world.Agent->IsOnNavMesh());
    EXPECT_TRUE(world.Agent->Warp({3, 0, 3}));
    EXPECT_TRUE(world.Agent->IsOnNavMesh());
    // Moved by something else, it finds out where it stands.
    world.Agent->GetTransform().SetPosition({0, 0, 40});
    // No tick comes between the move and this question, so the answer cannot be one remembered
    // from the warp.
    EXPECT_FALSE(world.Agent->IsOnNavMesh());
}

// The height of the mesh surface under a point of the agent world's ground.
float SurfaceHeight(Vector3 point) {
    Vector3 hit;
    // EXPECT and not ASSERT, since GoogleTest's ASSERT macros return without a value and do not
    // compile in a function that returns a float.
    EXPECT_TRUE(NavMesh::SamplePosition(point, hit, NavMeshAgent::PLACEMENT_DISTANCE));
    return hit.y;
}

// Spawned above or below the ground, switched on there, warped or moved there by something
// else: it goes to the surface, and keeps to it, wherever the mesh lies within reach.
TEST(NavMeshAgent, StandsOnTheNearestPointOfTheMeshWithinItsPlacementDistance) {
    enum class Put { SwitchedOn, Warped, Moved };
    struct Case {
        const char* Name;
        Put How;
        Vector3 At;
        bool OnMesh;
        Vector3 StandsAt;  // x and z; y is the surface's
    };
    // The table relies on the placement distance without naming it: 3.5 above the ground must be
    // within reach and 6.0 must not. Beside the mesh, 11.5 is 2 from the edge at 9.5, while 20 is
    // 10.5 from it. A changed PLACEMENT_DISTANCE may need other numbers here.
    const Case cases[] = {
        {"switched on 2.5 above the ground", Put::SwitchedOn, {3, 2.5f, 3}, true, {3, 0, 3}},
        {"switched on 2.5 below the ground", Put::SwitchedOn, {3, -2.5f, 3}, true, {3, 0, 3}},
        {"warped 3.5 above the ground", Put::Warped, {-4, 3.5f, 2}, true, {-4, 0, 2}},
        {"warped beside the mesh's edge", Put::Warped, {11.5f, 0.5f, 0}, true, {9.5f, 0, 0}},
        {"moved 1.7 above the ground", Put::Moved, {2, 1.7f, -5}, true, {2, 0, -5}},
        {"switched on out of reach above", Put::SwitchedOn, {3, 6.0f, 3}, false, {3, 6.0f, 3}},
        {"warped out of reach beside", Put::Warped, {20, 0, 0}, false, {20, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AgentWorld world;
        switch (c.How) {
            case Put::SwitchedOn:
                // Off during the move, so that it is the switching on, and not a reaction to the
                // move, that puts the agent on the surface.
                world.Agent->SetEnabled(false);
                world.Agent->GetTransform().SetPosition(c.At);
                world.Agent->SetEnabled(true);
                break;
            case Put::Warped:
                EXPECT_EQ(world.Agent->Warp(c.At), c.OnMesh);
                break;
            case Put::Moved:
                world.Agent->GetTransform().SetPosition(c.At);
                // SetPosition goes past the agent, which gets one tick to settle on the surface.
                // The other two ways are checked without a tick.
                world.Engine.Tick(NavigationWorld::DT);
                break;
        }
        EXPECT_EQ(world.Agent->IsOnNavMesh(), c.OnMesh);
        const Vector3 p = world.Position();
        EXPECT_NEAR(p.x, c.StandsAt.x, 0.2f);
        EXPECT_NEAR(p.z, c.StandsAt.z, 0.2f);
        if (!c.OnMesh) {
            // Out of reach the object is left exactly where it was put, with no partial pull
            // towards the mesh. There is no surface height to compare, so the case ends here.
            EXPECT_EQ(p, c.At);
            continue;
        }
        EXPECT_NEAR(p.y, SurfaceHeight(p), 1e-3f);
        // A short walk shows that the agent is attached to the mesh and was not just lifted to its
        // height once.
        world.Agent->SetSpeed(3.0f);
        ASSERT_TRUE(world.Agent->SetDestination({0, 0, 0}));
        world.Run(0.5f);
        EXPECT_NEAR(world.Position().y, SurfaceHeight(world.Position()), 0.05f);
    }
}

// Walking from low ground up a step onto higher ground and on: the agent climbs with it.
TEST(NavMeshAgent, FollowsTheSurfacesHeightAsItMoves) {
    NavigationWorld world;
    world.AddGround(-10, -5, 0, 5);
    GameObject& high = world.Scene().CreateGameObject("High", world.Root);
    high.GetTransform().SetPosition({5.0f, -0.2f, 0.0f});  // its top lies 0.3 above the low one
    // 10 wide around x = 5, the box begins at x = 0, where the low ground ends. Half its height on
    // a centre at -0.2 puts the top at 0.3.
    high.AddComponent<NavMeshSourceBox>().SetSize({10.0f, 1.0f, 10.0f});
    world.Build({{0, 0, 0}, {20, 2, 10}});
    auto& agent = world.Scene().CreateGameObject("Walker").AddComponent<NavMeshAgent>();
    world.Scene().Load();
    ASSERT_TRUE(agent.Warp({-8, 0, 0}));
    // Measured and not taken as 0, because the mesh surface lies a little above the ground it was
    // built from.
    const float low = agent.GetTransform().Position().y;
    agent.SetSpeed(4.0f);
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    for (int frame = 0; frame < 60 * 8 && agent.HasPath(); ++frame) world.Engine.Tick(NavigationWorld::DT);
    const Vector3 end = agent.GetTransform().Position();
    EXPECT_NEAR(end.x, 8.0f, 0.05f);
    EXPECT_NEAR(end.y - low, 0.3f, 0.1f);
    EXPECT_NEAR(end.y, SurfaceHeight(end), 1e-3f);
}

// Frame by frame over level ground and up a slope: the agent stands exactly where the mesh's
// own lookup puts the surface, the level stretch included.
TEST(NavMeshAgent, StandsAtTheMeshsHeightInEveryFrame) {
    NavigationWorld world;
    world.AddGround(-12, -4, 0, 4);
    GameObject& slope = world.Scene().CreateGameObject("Slope", world.Root);
    // 8 degrees, rising towards +x from the ground's edge.
    slope.GetTransform().SetPosition(
        {8.0f, 8.0f * std::tan(glm::radians(8.0f)) - 0.5f / std::cos(glm::radians(8.0f)), 0.0f});
    // The centre above is chosen so that the top face meets the ground's edge at x = 0, y = 0.
    // That face lies 0.5 / cos(8) straight above the centre line, so its height at x is x *
    // tan(8): 1.12 at x = 8 and 1.69 at x = 12.
    slope.GetTransform().SetRotation(Math::Euler(0.0f, 0.0f, 8.0f));
    slope.AddComponent<NavMeshSourceBox>().SetSize({16.0f, 1.0f, 8.0f});
    world.Build({{0, 0, 0}, {30, 8, 10}});
    auto& agent = world.Scene().CreateGameObject("Walker").AddComponent<NavMeshAgent>();
    world.Scene().Load();
    ASSERT_TRUE(agent.Warp({-10, 0, 0}));
    const float ground = agent.GetTransform().Position().y;
    agent.SetSpeed(4.0f);
    ASSERT_TRUE(agent.SetDestination({12, 2, 0}));
    // Frames are told apart by whether the height still equals the one at the start. Both counts
    // have to pass 30, or the test could succeed on one stretch alone; the level 10 units at 4.0
    // take some 150 frames.
    int level = 0;
    int sloped = 0;
    for (int frame = 0; frame < 60 * 8 && agent.HasPath(); ++frame) {
        world.Engine.Tick(NavigationWorld::DT);
        const Vector3 p = agent.GetTransform().Position();
        // Equal to the last bit, so the agent's height has to come out of the same arithmetic as
        // the lookup's. ASSERT ends the test at the first wrong frame instead of reporting
        // hundreds.
        ASSERT_EQ(p.y, SurfaceHeight(p)) << "frame " << frame << " at x " << p.x;
        (p.y == ground ? level : sloped) += 1;
    }
    EXPECT_GT(level, 30);
    EXPECT_GT(sloped, 30);
}

TEST(NavMeshAgent, OffEveryMeshHeadsStraightForItsDestination) {
    AgentWorld world;
    world.Agent->Warp({30, 0, 0});
    world.Agent->SetSpeed(3.0f);
    // Off the mesh a destination is still accepted, unlike when the agent is switched off. The 10
    // units take 3.3 s at 3.0, well within the 6 s run.
    ASSERT_TRUE(world.Agent->SetDestination({40, 0, 0}));
    world.Run(6.0f);
    EXPECT_FALSE(world.Agent->HasPath());
    EXPECT_NEAR(world.Position().x, 40.0f, 0.01f);
}

TEST(NavMeshAgent, KeepsItsPlaceWhenTheMeshUnderItIsRebuilt) {
    AgentWorld world;
    world.Agent->Warp({2, 0, 2});
    // The same box over the same ground, so the surface stays in place while the data behind it is
    // replaced. The agent is neither warped nor switched on again and has to find its place on the
    // new mesh itself.
    const NavMeshBuildOperation operation = world.BuildAsync({{0, 0, 0}, {20, 1, 20}});
    ASSERT_TRUE(world.TickUntilDone(operation));
    EXPECT_TRUE(world.Agent->IsOnNavMesh());
    EXPECT_TRUE(world.Agent->SetDestination({-5, 0, -5}));
    // No speed is set here: from (2, 2) to (-5, -5) is 9.9 units, so the agent's default speed
    // must be about 2 or more for it to arrive in 5 s.
    world.Run(5.0f);
    EXPECT_NEAR(world.Position().x, -5.0f, 0.05f);
}

}  // namespace

// Switched off, its object walking by itself, the agent finds the ground's height as the mesh's
// search does, frame after frame: over level ground, up a step, over to ground of another height,
// above and beside the mesh, rising out of reach, and after the ground is rebuilt smaller.
TEST(NavMeshAgent, SwitchedOffFindsTheGroundsHeightAsTheSearchDoes) {
    // A ground 0.3 higher: next to the first, 4 away, or 0.7 away with both in a tile of the mesh.
    enum class Second { None, Step, Apart, Near };
    struct Case {
        const char* Name;
        Second High;
        float RiseFrom, RiseTo;  // above the first ground's top, along the walk
        bool Shrink;             // the first ground rebuilt to end at x = -5 once the walk passes x = 3
        float FromX, ToX;
    };
    const Case cases[] = {
        {"on level ground", Second::None, 0.0f, 0.0f, false, -8.0f, 8.0f},
        {"above level ground", Second::None, 1.5f, 1.5f, false, -8.0f, 8.0f},
        {"rising out of reach", Second::None, 0.0f, 8.0f, false, -9.0f, -5.0f},
        {"over the edge and away", Second::None, 0.0f, 0.0f, false, 5.0f, 16.0f},
        {"up a step", Second::Step, 0.0f, 0.0f, false, -8.0f, 8.0f},
        {"over to higher ground", Second::Apart, 0.0f, 0.0f, false, -8.0f, 8.0f},
        {"over to higher ground in the same tile", Second::Near, 0.0f, 0.0f, false, -4.5f, 1.0f},
        {"over ground rebuilt smaller", Second::None, 0.0f, 0.0f, true, -8.0f, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        NavigationWorld world;
        const bool near = c.High == Second::Near;
        // Alone, the low ground runs to x = 10. With a second ground it ends at x = -2.5, where
        // the step begins at once and the near one after 0.7.
        NavMeshSourceBox& low = world.AddGround(near ? -4.5f : -10.0f, -5, c.High == Second::None ? 10 : -2.5f, 5);
        if (c.High != Second::None) {
            GameObject& high = world.Scene().CreateGameObject("High", world.Root);
            const float from = c.High == Second::Step ? -2.5f : (near ? -1.8f : 2.0f);
            const float to = near ? 0.5f : 10.0f;
            high.GetTransform().SetPosition({(from + to) * 0.5f, -0.2f, 0.0f});
            high.AddComponent<NavMeshSourceBox>().SetSize({to - from, 1.0f, 10.0f});
        }
        const NavMeshBounds bounds{{0, 0, 0}, {20, 2, 10}};
        world.Build(bounds);
        auto& agent = world.Scene().CreateGameObject("Walker").AddComponent<NavMeshAgent>();
        world.Scene().Load();
        agent.SetEnabled(false);
        int found = 0;
        bool shrunk = false;
        // One agent answers a row of questions 0.05 apart, as a walking object would ask them.
        // Whatever it may carry over from one to the next is thus tested at edges, steps and the
        // rebuild.
        for (float x = c.FromX; x <= c.ToX; x += 0.05f) {
            if (c.Shrink && !shrunk && x >= 3.0f) {
                // Moves and shrinks the box to x from -10 to -5, its top still at 0. The walk is
                // at x = 3 by then, 8 or more from the new mesh and out of reach, so a height
                // remembered from the old one shows up as a mismatch.
                low.GetGameObject().GetTransform().SetPosition({-7.5f, -0.5f, 0.0f});
                low.SetSize({5.0f, 1.0f, 10.0f});
                world.Build(bounds);
                shrunk = true;
            }
            // Goes evenly from RiseFrom to RiseTo along the walk: rising from 0 to 8 between x =
            // -9 and -5, the point is 4 up at x = -7.
            const float rise = c.RiseFrom + (c.RiseTo - c.RiseFrom) * (x - c.FromX) / (c.ToX - c.FromX);
            const Vector3 point{x, rise, 0.7f};
            Vector3 hit;
            const bool searched = NavMesh::SamplePosition(point, hit, NavMeshAgent::PLACEMENT_DISTANCE);
            // A value no ground here has, so that a lookup that reports success without writing
            // the height fails the comparison.
            float height = -100.0f;
            ASSERT_EQ(agent.GroundHeight(point, NavMeshAgent::PLACEMENT_DISTANCE, height), searched) << "x " << x;
            if (searched) {
                EXPECT_EQ(height, hit.y) << "x " << x;
                ++found;
            }
        }
        // Keeps a case from passing because both lookups found nothing all along.
        EXPECT_GT(found, 0);
    }
}
