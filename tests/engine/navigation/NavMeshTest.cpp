/*
 * Tests building navigation meshes and asking them for points and paths. Sources are collected
 * under a root object and turned into data, either at once or by a background build whose result
 * the navigation system applies in a later frame; queries see data only while it is added to the
 * world. The asynchronous tests tick the engine and watch when an operation becomes done, and the
 * others build directly and compare hits, corners and path status with the layout of the ground.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "NavigationWorld.h"
#include "engine/async/Task.h"
#include "engine/log/Log.h"
#include "engine/navigation/build/NavMeshSourceMesh.h"

using namespace engine;

namespace {

// Centre and full size: -10 to 10 in x and z, but only -0.5 to 0.5 in height, which the pillar
// test relies on.
constexpr NavMeshBounds AREA{{0.0f, 0.0f, 0.0f}, {20.0f, 1.0f, 20.0f}};

// Records, at the background-work step, whether the operation it watches was done then.
class StepProbe final : public EngineSystem {
public:
    StepProbe(int order, const NavMeshBuildOperation& operation) : _order(order), _operation(operation) {}
    int Order() const override { return _order; }
    void ApplyBackgroundWork() override { DoneAtStep.push_back(_operation.IsDone()); }
    std::vector<bool> DoneAtStep;

private:
    int _order;
    // A reference, so the operation has to outlive the probe.
    const NavMeshBuildOperation& _operation;
};

// The operation is passed by value and lives in the coroutine's frame across the wait. The three
// references are not kept alive by it, so their targets must still exist when it resumes.
FireAndForget AwaitBuild(NavMeshBuildOperation operation, std::int64_t& resumedFrame, bool& sawMesh,
                         const NavMeshData& data) {
    co_await operation;
    resumedFrame = Time::FrameCount();
    sawMesh = !data.IsEmpty();
}

TEST(NavMeshBuild, ResultIsAppliedAtTheBackgroundStepOfALaterFrame) {
    NavigationWorld world;
    world.AddGround(-10, -10, 10, 10);
    world.Engine.Tick(NavigationWorld::DT);
    const std::int64_t requestFrame = Time::FrameCount();

    NavMeshBuildOperation operation = world.BuildAsync(AREA);
    std::int64_t resumedFrame = 0;
    bool sawMesh = false;
    AwaitBuild(operation, resumedFrame, sawMesh, world.Data);
    // Orders one below and one above the navigation system's place the probes on either side of
    // its step in the same frame.
    StepProbe before{NavigationSystem::ORDER - 1, operation};
    StepProbe after{NavigationSystem::ORDER + 1, operation};
    world.Engine.AddSystem(before);
    world.Engine.AddSystem(after);

    EXPECT_FALSE(operation.IsDone());
    // Until the result is applied, neither the data nor a query shows anything of the running
    // build.
    EXPECT_TRUE(world.Data.IsEmpty());
    Vector3 hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f));

    ASSERT_TRUE(world.TickUntilDone(operation));
    // The engine was handed references to two locals that are destroyed before the world is, so
    // they are taken out first.
    world.Engine.RemoveSystem(before);
    world.Engine.RemoveSystem(after);

    const std::int64_t appliedFrame = Time::FrameCount();
    EXPECT_GT(appliedFrame, requestFrame);
    // The waiting coroutine goes on in the very frame that applies the mesh, and already finds the
    // data filled.
    EXPECT_EQ(resumedFrame, appliedFrame);
    EXPECT_TRUE(sawMesh);
    // Not done before the navigation system's step of the last frame, done right after it.
    ASSERT_FALSE(before.DoneAtStep.empty());
    EXPECT_FALSE(before.DoneAtStep.back());
    EXPECT_TRUE(after.DoneAtStep.back());
    // Ticking stops with the frame in which the operation is done, so exactly one entry may be
    // true; a second would mean that it was done a frame earlier.
    EXPECT_EQ(std::count(after.DoneAtStep.begin(), after.DoneAtStep.end(), true), 1);

    EXPECT_FALSE(world.Data.IsEmpty());
    EXPECT_GT(world.Data.PolygonCount(), 0);
    EXPECT_EQ(world.Data.SourceBounds().Center, AREA.Center);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f));
}

TEST(NavMeshBuild, ARequestWhileOneRunsWaitsForItAndReplacesAnyWaitingRequest) {
    NavigationWorld world;
    world.AddGround(-50, -50, 50, 50);
    NavMeshBuildOperation first = world.BuildAsync({{0, 0, 0}, {20, 1, 20}});
    NavMeshBuildOperation outdated = world.BuildAsync({{10, 0, 0}, {20, 1, 20}});
    NavMeshBuildOperation last = world.BuildAsync({{30, 0, 0}, {20, 1, 20}});
    // Three requests, but two pending: the first runs, and the last took the place of the outdated
    // one in the single waiting slot.
    EXPECT_EQ(world.Navigation().PendingBuildCount(), 2);

    ASSERT_TRUE(world.TickUntilDone(first));
    EXPECT_EQ(world.Data.SourceBounds().Center, Vector3(0, 0, 0));
    EXPECT_FALSE(outdated.IsDone());
    ASSERT_TRUE(world.TickUntilDone(last));
    // The replaced request ends as done and not as abandoned, although its own box was never
    // built.
    EXPECT_TRUE(outdated.IsDone());
    EXPECT_FALSE(outdated.IsAbandoned());
    EXPECT_EQ(world.Data.SourceBounds().Center, Vector3(30, 0, 0));
    // Two results were applied, the first and the last. A 3 would mean that the outdated request
    // had been built as well.
    EXPECT_EQ(world.Data.Version(), 2u);
    EXPECT_EQ(world.Navigation().PendingBuildCount(), 0);
}

TEST(NavMeshBuild, OnlyTheGroundInsideTheBoxBecomesWalkable) {
    NavigationWorld world;
    world.AddGround(-50, -50, 50, 50);
    // The box spans 10 to 30 in x and z, while the ground reaches 50. So (13, 27) is inside, and x
    // = 0 and z = 35 have ground but no mesh.
    world.Build({{20, 0, 20}, {20, 1, 20}});
    Vector3 hit;
    EXPECT_TRUE(NavMesh::SamplePosition({20, 0, 20}, hit, 0.5f));
    EXPECT_TRUE(NavMesh::SamplePosition({13, 0, 27}, hit, 0.5f));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f));
    EXPECT_FALSE(NavMesh::SamplePosition({20, 0, 35}, hit, 0.5f));
}

TEST(NavMeshBuild, ShutdownEndsRunningBuildsAndTheirWaitsSilently) {
    LogCapture log;
    bool resumed = false;
    std::int64_t frame = 0;
    {
        // The inner scope destroys the world while its builds are pending. The log capture and the
        // variables that the coroutine would write stand outside, so they can be looked at
        // afterwards.
        NavigationWorld world;
        world.AddGround(-20, -20, 20, 20);
        NavMeshBuildOperation operation = world.BuildAsync({{0, 0, 0}, {40, 1, 40}});
        // Waits behind the first, so the shutdown meets a running build and a queued one.
        world.BuildAsync({{5, 0, 0}, {40, 1, 40}});
        AwaitBuild(operation, frame, resumed, world.Data);
    }
    EXPECT_FALSE(resumed);  // the wait ended as cancelled, before its next line
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

TEST(NavMeshSample, FindsTheNearestWalkablePointWithinTheDistance) {
    NavigationWorld world;
    world.AddGround(-10, -10, 10, 10);
    world.Build(AREA);
    struct Case {
        Vector3 Source;
        float MaxDistance;
        bool Found;
        Vector3 Hit;
    };
    // The mesh ends half an agent radius in from the ground's edge, at 9.5.
    const Case cases[] = {
        {{0, 0.3f, 0}, 1.0f, true, {0, 0, 0}},
        {{2, -0.4f, 3}, 1.0f, true, {2, 0, 3}},
        {{0, 2.0f, 0}, 1.0f, false, {}},
        {{12, 0, 0}, 1.0f, false, {}},
        {{12, 0, 0}, 3.0f, true, {9.5f, 0, 0}},
    };
    // From x = 12 the edge at 9.5 is 2.5 away, so a distance of 1 finds nothing and 3 finds the
    // edge. The limit counts upwards too: 2.0 above the ground is out of reach of 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source (" << c.Source.x << ", " << c.Source.y << ", " << c.Source.z
                                        << ") within " << c.MaxDistance);
        Vector3 hit{-1.0f};
        EXPECT_EQ(NavMesh::SamplePosition(c.Source, hit, c.MaxDistance), c.Found);
        if (c.Found) {
            EXPECT_NEAR(hit.x, c.Hit.x, 0.2f);
            EXPECT_NEAR(hit.y, c.Hit.y, 0.15f);
            EXPECT_NEAR(hit.z, c.Hit.z, 0.2f);
        }
    }
}

TEST(NavMeshSample, FindsNothingWithoutData) {
    Vector3 hit{7.0f};
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f));  // no engine at all

    NavigationWorld world;
    world.AddGround(-10, -10, 10, 10);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f));  // data added, never built

    NavMeshData other;
    NavMeshBuilder::UpdateNavMeshData(other, world.Settings, world.Sources(), AREA);
    EXPECT_FALSE(other.IsEmpty());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f));  // built, not in the world

    NavMeshDataInstance instance = NavMesh::AddNavMeshData(other);
    EXPECT_TRUE(instance.Valid());
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f));
    NavMesh::RemoveNavMeshData(instance);
    EXPECT_FALSE(instance.Valid());
    // The successful query before has overwritten the marker, so it is set again for the check
    // that a miss writes nothing.
    hit = Vector3{7.0f};
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f));
    EXPECT_EQ(hit, Vector3(7.0f));  // a miss leaves the hit alone
}

TEST(NavMeshPath, GoesAroundAGapThroughTheOnlyCrossing) {
    NavigationWorld world;
    world.AddGround(-10, -10, 10, -2);  // south
    world.AddGround(-10, 2, 10, 10);    // north
    world.AddGround(6, -2, 10, 2);      // the crossing, at the east end
    world.Build(AREA);

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, -6}, {-8, 0, 6}, NavMesh::ALL_AREAS, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    // The start, the goal and at least one turn between them; two corners would be a straight line
    // over the gap.
    ASSERT_GE(path.Corners().size(), 3u);
    EXPECT_NEAR(path.Corners().front().x, -8.0f, 0.1f);
    EXPECT_NEAR(path.Corners().back().z, 6.0f, 0.1f);
    float eastmost = -100.0f;
    for (Vector3 corner : path.Corners()) eastmost = std::max(eastmost, corner.x);
    EXPECT_GT(eastmost, 6.0f);
    // From x = -8 to the crossing at 6 is 14, and the way back is as long, so even without the
    // stretch to the north the path exceeds 28.
    EXPECT_GT(path.Length(), 2.0f * 14.0f);  // straight across would be 12
}

TEST(NavMeshPath, GoesAroundAPillarTallerThanTheBuildBox) {
    NavigationWorld world;
    world.AddGround(-10, -10, 10, 10);
    GameObject& pillar = world.Scene().CreateGameObject("Pillar", world.Root);
    pillar.GetTransform().SetPosition({0, 1.5f, 0});
    // 3 high around y = 1.5, the pillar stands on the ground and ends far above the build box,
    // whose top is at 0.5. It must block the ground although its own top is outside the box.
    pillar.AddComponent<NavMeshSourceBox>().SetSize({2, 3, 2});
    world.Build(AREA);

    Vector3 hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 3, 0}, hit, 0.5f));  // its top lies above the box
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::ALL_AREAS, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.Corners().size(), 2u);
    // Straight through the pillar would be 10, so a longer path has gone around it.
    EXPECT_GT(path.Length(), 10.1f);
}

TEST(NavMeshPath, ToAnUnreachableIslandIsPartialAndOffTheMeshFails) {
    NavigationWorld world;
    world.AddGround(-10, -10, 10, -2);
    world.AddGround(-10, 2, 10, 10);  // no crossing
    world.Build(AREA);

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -6}, {0, 0, 6}, NavMesh::ALL_AREAS, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
    // The partial path still has corners, but they end on the near side of the gap, whose southern
    // edge is at z = -2.
    EXPECT_LT(path.Corners().back().z, -2.0f);

    // Uses the path filled above, to show that a failed search also clears the earlier corners and
    // status.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -30}, {0, 0, -6}, NavMesh::ALL_AREAS, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.Corners().empty());
}

TEST(NavMeshSources, AreCollectedUnderTheRootByLayerKindAndMarkup) {
    NavigationWorld world;
    NavMeshSourceBox& kept = world.AddGround(0, 0, 1, 1, 0);
    NavMeshSourceBox& otherLayer = world.AddGround(0, 0, 1, 1, 3);
    NavMeshSourceBox& disabled = world.AddGround(0, 0, 1, 1, 0);
    disabled.SetEnabled(false);
    // Here the whole object is inactive, while above only the component is disabled. Both have to
    // be left out.
    world.AddGround(0, 0, 1, 1, 0).GetGameObject().SetActive(false);
    NavMeshSourceBox& mesh = world.AddGround(0, 0, 1, 1, 0);
    mesh.SetGeometry(NavMeshCollectGeometry::RenderMeshes);
    NavMeshSourceBox& ignored = world.AddGround(0, 0, 1, 1, 0);
    NavMeshSourceBox& otherArea = world.AddGround(0, 0, 1, 1, 0);
    GameObject& outside = world.Scene().CreateGameObject("Outside");
    outside.AddComponent<NavMeshSourceBox>();
    auto& triangles = world.Scene().CreateGameObject("Mesh", world.Root).AddComponent<NavMeshSourceMesh>();

    // The first entry leaves its object out; the second keeps its object but gives it area 2 in
    // place of the default.
    const std::vector<NavMeshBuildMarkup> markups = {
        {&ignored.GetTransform(), true, false, 0},
        {&otherArea.GetTransform(), false, true, 2},
    };
    // Begins with three entries, so that a call that appended to the list instead of replacing it
    // would return five.
    std::vector<NavMeshBuildSource> sources(3);
    // The mask has every bit but that of layer 3, and 1 is the area for sources without markup.
    NavMeshBuilder::CollectSources(world.Root, ~(1 << 3), NavMeshCollectGeometry::PhysicsColliders, 1, markups,
                                   sources);
    // What remains are the two boxes that are enabled, on a layer in the mask, of the collider
    // kind and not ignored, in the order they were created.
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].SourceComponent, &kept);
    EXPECT_EQ(sources[0].Area, 1);
    EXPECT_EQ(sources[0].Shape, NavMeshBuildSourceShape::Box);
    EXPECT_EQ(sources[1].SourceComponent, &otherArea);
    EXPECT_EQ(sources[1].Area, 2);

    // A mask of -1 has all bits set and lets every layer pass, so only the kind of geometry
    // selects here.
    NavMeshBuilder::CollectSources(world.Root, -1, NavMeshCollectGeometry::RenderMeshes, 0, {}, sources);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].SourceComponent, &mesh);
    EXPECT_EQ(sources[1].SourceComponent, &triangles);
    EXPECT_EQ(sources[1].Shape, NavMeshBuildSourceShape::Mesh);

    NavMeshBuilder::CollectSources(world.Root, 1 << 3, NavMeshCollectGeometry::PhysicsColliders, 0, {}, sources);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].SourceComponent, &otherLayer);
}

TEST(NavMeshSources, ATriangleMeshIsWalkableWhicheverWayItIsWound) {
    for (const bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        NavigationWorld world;
        auto& ground = world.Scene().CreateGameObject("Mesh", world.Root).AddComponent<NavMeshSourceMesh>();
        ground.GetTransform().SetPosition({100, 0, 0});
        // Both lists split the square along the same diagonal, from corner 0 to corner 2; only the
        // order within each triangle differs.
        std::vector<int> indices = clockwise ? std::vector<int>{0, 1, 2, 0, 2, 3} : std::vector<int>{0, 2, 1, 0, 3, 2};
        // The corners are relative to the object, which stands at x = 100, so the ground spans 90
        // to 110. The hit at 103 therefore also shows that the object's position was applied.
        ground.SetTriangles({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}}, indices);
        std::vector<NavMeshBuildSource> sources;
        NavMeshBuilder::CollectSources(world.Root, -1, NavMeshCollectGeometry::RenderMeshes, 0, {}, sources);
        NavMeshBuilder::UpdateNavMeshData(world.Data, world.Settings, sources, {{100, 0, 0}, {20, 1, 20}});
        Vector3 hit;
        EXPECT_TRUE(NavMesh::SamplePosition({103, 0.2f, 4}, hit, 0.5f));
        EXPECT_NEAR(hit.x, 103.0f, 0.05f);
    }
}

}  // namespace
