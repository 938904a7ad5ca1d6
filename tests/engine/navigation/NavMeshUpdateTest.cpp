#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NavigationWorld.h"
#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/navigation/build/NavMeshSourceMesh.h"
#include "engine/navigation/build/NavMeshSurface.h"
#include "engine/resources/AssetError.h"
#include "engine/resources/Json.h"
#include "support/ThrownMessage.h"

using namespace engine;

namespace {

// With the default settings a tile is 32 voxels of 1/6 unit: 5.33 units wide, from the origin.
constexpr float TILE = 32 * 0.1666667f;

// A walkable polygon at the point, on whichever data the world holds.
std::uint64_t PolygonAt(NavigationWorld& world, Vector3 point) {
    return world.Navigation().Locate(point, Vector3{0.2f}, NavMesh::ALL_AREAS).Polygon;
}

std::uint64_t TilesBuiltBy(NavigationWorld& world, NavMeshBounds box, const NavMeshBuildSettings& settings) {
    const std::uint64_t before = world.Navigation().TileBuildCount();
    NavMeshBuildOperation operation =
        NavMeshBuilder::UpdateNavMeshDataAsync(world.Data, settings, world.Sources(), box);
    EXPECT_TRUE(world.TickUntilDone(operation));
    return world.Navigation().TileBuildCount() - before;
}

TEST(NavMeshUpdate, BuildsOnlyTheTilesWhosePlaceHeightsOrSettingsAreNew) {
    NavigationWorld world;
    world.AddGround(-100, -100, 100, 100);
    NavMeshBuildSettings wider = world.Settings;
    wider.AgentRadius = 0.6f;
    struct Case {
        const char* Name;
        Vector3 Centre;
        const NavMeshBuildSettings& Settings;
        std::uint64_t Built;
    };
    // The 40 x 40 box at the origin, its sides moved to the nearest tile edges, covers 8 x 8
    // tiles, from -4 to 3 on each axis. 3 units east, its west side moves to the edge of
    // column -3; 5 units east, its east side moves to the edge of column 5.
    const Case cases[] = {
        {"the first update", {0, 0, 0}, world.Settings, 64},
        {"the same box again", {0, 0, 0}, world.Settings, 0},
        {"3 units east: a column leaves", {3, 0, 0}, world.Settings, 0},
        {"back: it comes back as it left", {0, 0, 0}, world.Settings, 0},
        {"5 units east: a column enters", {5, 0, 0}, world.Settings, 8},
        {"back", {0, 0, 0}, world.Settings, 0},
        {"east again", {5, 0, 0}, world.Settings, 0},
        {"a hair higher", {5, 0.02f, 0}, world.Settings, 0},
        {"a voxel higher", {5, 0.1f, 0}, world.Settings, 64},
        {"other settings", {5, 0.1f, 0}, wider, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TilesBuiltBy(world, {c.Centre, {40, 1, 40}}, c.Settings), c.Built);
    }
}

TEST(NavMeshUpdate, TilesLeftInTheBoxKeepTheirPolygonsAndJoinTheNewOnes) {
    NavigationWorld world;
    world.AddGround(-100, -100, 100, 100);
    world.Build({{0, 0, 0}, {40, 1, 40}});
    const std::uint64_t middle = PolygonAt(world, {1, 0, 1});
    ASSERT_NE(middle, 0u);
    Vector3 hit;
    EXPECT_FALSE(NavMesh::SamplePosition({4 * TILE + 1, 0, 0}, hit, 0.5f));

    world.Build({{5, 0, 0}, {40, 1, 40}});
    EXPECT_EQ(PolygonAt(world, {1, 0, 1}), middle);
    EXPECT_TRUE(NavMesh::SamplePosition({4 * TILE + 1, 0, 0}, hit, 0.5f));
    // Across every tile edge on the way, straight over the open ground.
    const Vector3 from{7, 0, -17};
    const Vector3 to{25, 0, 14};
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::ALL_AREAS, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(path.Corners().size(), 2u);  // no turn at a tile's corner
    EXPECT_NEAR(path.Length(), Math::Distance(from, to), 0.2f);
}

TEST(NavMeshUpdate, AMovedSourceRebuildsOnlyTheTilesItReaches) {
    NavigationWorld world;
    world.AddGround(-100, -100, 100, 100);
    // In the middle of tile (1, 1), out of reach of its neighbours' voxels.
    GameObject& pillar = world.Scene().CreateGameObject("Pillar", world.Root);
    pillar.GetTransform().SetPosition({1.5f * TILE, 1, 1.5f * TILE});
    pillar.AddComponent<NavMeshSourceBox>().SetSize({1, 2, 1});
    const NavMeshBounds box{{0, 0, 0}, {40, 1, 40}};
    world.Build(box);
    const std::uint64_t elsewhere = PolygonAt(world, {-10, 0, -10});
    Vector3 hit;
    EXPECT_FALSE(NavMesh::SamplePosition({1.5f * TILE, 0, 1.5f * TILE}, hit, 0.1f));

    pillar.GetTransform().SetPosition({1.5f * TILE - 1, 1, 1.5f * TILE});
    EXPECT_EQ(TilesBuiltBy(world, box, world.Settings), 1u);
    EXPECT_EQ(PolygonAt(world, {-10, 0, -10}), elsewhere);
    EXPECT_TRUE(NavMesh::SamplePosition({1.5f * TILE + 0.5f, 0, 1.5f * TILE}, hit, 0.1f));
    EXPECT_FALSE(NavMesh::SamplePosition({1.5f * TILE - 1, 0, 1.5f * TILE}, hit, 0.1f));
}

TEST(NavMeshUpdate, ATileKeptAsideIsRebuiltWhenItsSourcesChangedMeanwhile) {
    NavigationWorld world;
    world.AddGround(-100, -100, 100, 100);
    world.Build({{5, 0, 0}, {40, 1, 40}});
    world.Build({{0, 0, 0}, {40, 1, 40}});  // column 4 goes aside
    GameObject& pillar = world.Scene().CreateGameObject("Pillar", world.Root);
    pillar.GetTransform().SetPosition({4.5f * TILE, 1, 0.5f * TILE});
    pillar.AddComponent<NavMeshSourceBox>().SetSize({1, 2, 1});

    EXPECT_EQ(TilesBuiltBy(world, {{5, 0, 0}, {40, 1, 40}}, world.Settings), 1u);
    Vector3 hit;
    EXPECT_FALSE(NavMesh::SamplePosition({4.5f * TILE, 0, 0.5f * TILE}, hit, 0.3f));
    EXPECT_TRUE(NavMesh::SamplePosition({4.5f * TILE, 0, 3.5f * TILE}, hit, 0.3f));
}

TEST(NavMeshUpdate, OnlyTheTilesDroppedLatelyAreKeptAside) {
    NavigationWorld world;
    world.AddGround(-300, -10, 300, 10);
    // A box a little wider than a tile, over tile (2k, 0) alone; its mesh has room for 16
    // tiles, and keeps as many aside.
    const auto box = [](int k) {
        return NavMeshBounds{{(2.0f * static_cast<float>(k) + 0.5f) * TILE, 0, 0.5f * TILE},
                             {1.2f * TILE, 1, 1.2f * TILE}};
    };
    EXPECT_EQ(TilesBuiltBy(world, box(0), world.Settings), 1u);
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(TilesBuiltBy(world, box(k), world.Settings), 1u) << k;
    EXPECT_EQ(TilesBuiltBy(world, box(19), world.Settings), 0u);  // dropped last, kept aside
    EXPECT_EQ(TilesBuiltBy(world, box(0), world.Settings), 1u);   // long forgotten
    Vector3 hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0.5f * TILE, 0, 0.5f * TILE}, hit, 0.3f));
}

TEST(NavMeshUpdate, TheMeshCoversTheBoxWithItsSidesMovedToTheNearestTileEdges) {
    NavigationWorld world;
    world.AddGround(-100, -100, 100, 100);
    struct Case {
        const char* Name;
        NavMeshBounds Box;
        int Tiles;
        Vector3 Middle;  // of the tiles
        float Edge;      // of the mesh, on each side of the middle
    };
    const Case cases[] = {
        {"inside tile (0, 0)", {{3, 0, 3}, {4, 1, 4}}, 1, {0.5f * TILE, 0, 0.5f * TILE}, 0.5f * TILE},
        {"narrower than a tile, over (0, 0)", {{3, 0, 3}, {1, 1, 1}}, 1, {0.5f * TILE, 0, 0.5f * TILE}, 0.5f * TILE},
        {"2 tiles and 1 unit wide, at the corner of 4", {{0, 0, 0}, {2 * TILE + 1, 1, 2 * TILE + 1}}, 4, {0, 0, 0},
         TILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        world.Build(c.Box);
        EXPECT_EQ(world.Data.TileCount(), c.Tiles);
        Vector3 hit;
        for (const Vector3 side : {Vector3{1, 0, 0}, Vector3{-1, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 0, -1}}) {
            EXPECT_TRUE(NavMesh::SamplePosition(c.Middle + side * (c.Edge - 0.1f), hit, 0.15f));
            EXPECT_FALSE(NavMesh::SamplePosition(c.Middle + side * (c.Edge + 0.3f), hit, 0.15f));
        }
    }
}

// Pillars over the ground, a box that walks among them in steps of 3 units, and the pillars
// moved now and then: the tiles kept and rebuilt add up to the mesh that one whole build makes.
TEST(NavMeshUpdate, AfterManyUpdatesTheMeshIsTheOneAWholeBuildMakes) {
    NavigationWorld world;
    world.AddGround(-100, -100, 100, 100);
    std::vector<Transform*> pillars;
    for (float x = -30; x <= 30; x += 7.5f)
        for (float z = -30; z <= 30; z += 7.5f) {
            GameObject& pillar = world.Scene().CreateGameObject("Pillar", world.Root);
            pillar.GetTransform().SetPosition({x, 1, z});
            pillar.AddComponent<NavMeshSourceBox>().SetSize({1.5f, 2, 1.5f});
            pillars.push_back(&pillar.GetTransform());
        }
    Vector3 centre{0, 0, 0};
    for (int step = 0; step < 12; ++step) {
        const float heading = 0.9f * static_cast<float>(step);
        centre += Vector3{std::cos(heading), 0, std::sin(heading)} * 3.0f;
        if (step % 4 == 3) {
            Transform* nearest = pillars.front();
            for (Transform* pillar : pillars)
                if (Math::Distance(pillar->Position(), centre) < Math::Distance(nearest->Position(), centre))
                    nearest = pillar;
            nearest->SetPosition(nearest->Position() + Vector3{1.3f, 0, -0.7f});
        }
        ASSERT_TRUE(world.TickUntilDone(world.BuildAsync({centre, {30, 1, 30}})));
    }
    NavMeshData whole;
    NavMeshBuilder::UpdateNavMeshData(whole, world.Settings, world.Sources(), {centre, {30, 1, 30}});
    EXPECT_EQ(world.Data.TileCount(), whole.TileCount());
    EXPECT_EQ(world.Data.PolygonCount(), whole.PolygonCount());

    // The same answers from each, point by point and for a walk across the box.
    const auto answers = [&] {
        std::vector<Vector3> found;
        for (float x = -15; x <= 15; x += 0.75f)
            for (float z = -15; z <= 15; z += 0.75f) {
                Vector3 hit{-1000.0f};
                NavMesh::SamplePosition(centre + Vector3{x, 0, z}, hit, 0.4f);
                found.push_back(hit);
            }
        NavMeshPath path;
        NavMesh::CalculatePath(centre + Vector3{-14, 0, -14}, centre + Vector3{14, 0, 13}, NavMesh::ALL_AREAS, path);
        found.insert(found.end(), path.Corners().begin(), path.Corners().end());
        return found;
    };
    const std::vector<Vector3> updated = answers();
    world.Instance.Remove();
    NavMesh::AddNavMeshData(whole);
    EXPECT_EQ(answers(), updated);
}

// Upright boxes go into the voxels as solid columns over their footprint, tilted ones as their
// triangles.
TEST(NavMeshUpdate, TurnedAndTiltedBoxesKeepTheirShape) {
    NavigationWorld world;
    NavMeshSourceBox& diamond = world.AddGround(-10, -10, 10, 10);
    diamond.GetTransform().SetRotation(Math::Euler(0, 45, 0));
    GameObject& ramp = world.Scene().CreateGameObject("Ramp", world.Root);
    ramp.GetTransform().SetPosition({40, 1.5f, 0});
    ramp.GetTransform().SetRotation(Math::Euler(-20, 0, 0));
    ramp.AddComponent<NavMeshSourceBox>().SetSize({4, 0.2f, 10});
    world.Build({{20, 2, 0}, {60, 6, 40}});

    Vector3 hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.2f));
    EXPECT_TRUE(NavMesh::SamplePosition({12.5f, 0, 0}, hit, 0.2f));  // towards a corner of the diamond
    EXPECT_FALSE(NavMesh::SamplePosition({9, 0, 9}, hit, 1.0f));     // in its bounding square, beside it
    ASSERT_TRUE(NavMesh::SamplePosition({40, 1.5f, 0}, hit, 0.5f));  // half way up the ramp
    EXPECT_NEAR(hit.y, 1.6f, 0.2f);
}

// What keeps a run that plays faster than the clock the same game for the same seed.
TEST(NavMeshUpdate, AWaitingWorldAppliesEachUpdateWholeAtTheNextFrame) {
    NavigationWorld world;
    world.AddGround(-100, -100, 100, 100);
    world.Navigation().SetWaitForBuilds(true);
    NavMeshData whole;
    for (const Vector3 centre : {Vector3{0, 0, 0}, Vector3{3, 0, 1}, Vector3{5, 0, 4}}) {
        SCOPED_TRACE(centre.x);
        const NavMeshBounds box{centre, {60, 1, 60}};
        NavMeshBuildOperation operation = world.BuildAsync(box);
        const std::uint32_t version = world.Data.Version();
        world.Engine.Tick(NavigationWorld::DT);
        EXPECT_TRUE(operation.IsDone());
        EXPECT_EQ(world.Data.Version(), version + 1);
        NavMeshBuilder::UpdateNavMeshData(whole, world.Settings, world.Sources(), box);
        EXPECT_EQ(world.Data.TileCount(), whole.TileCount());
        EXPECT_EQ(world.Data.PolygonCount(), whole.PolygonCount());
    }
}

TEST(NavMeshUpdate, ATileThatFailsToBuildLosesTheUpdateAndKeepsTheMeshItReplaced) {
    LogCapture log;
    NavigationWorld world;
    world.AddGround(-20, -20, 20, 20);
    world.Build({{0, 0, 0}, {20, 1, 20}});
    auto& mesh = world.Scene().CreateGameObject("Mesh", world.Root).AddComponent<NavMeshSourceMesh>();
    mesh.SetGeometry(NavMeshCollectGeometry::PhysicsColliders);
    mesh.SetTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
    const std::uint32_t version = world.Data.Version();

    NavMeshBuildOperation operation = world.BuildAsync({{5, 0, 0}, {20, 1, 20}});
    ASSERT_TRUE(world.TickUntilDone(operation));
    EXPECT_TRUE(operation.IsAbandoned());
    EXPECT_EQ(world.Data.Version(), version);
    EXPECT_EQ(world.Data.SourceBounds().Center, Vector3(0, 0, 0));
    Vector3 hit;
    EXPECT_TRUE(NavMesh::SamplePosition({-9, 0, 0}, hit, 0.5f));
    const auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "A navigation-mesh source has a triangle index out of range.");
}

TEST(NavMeshUpdate, TheSurfaceGivesTheTileSize) {
    Engine engine;
    RegisterNavigationComponents();
    const Json tree = Json::parse(R"({"name": "Ground", "components": [{"type": "NavMeshSurface", "tileSize": 48}]})");
    GameObject& ground = SceneAssembler::BuildTree(engine.GetScene(), tree, "Ground.json", nullptr);
    EXPECT_EQ(ground.GetComponent<NavMeshSurface>()->GetBuildSettings().TileSize, 48);

    const Json broken = Json::parse(R"({"name": "Other", "components": [{"type": "NavMeshSurface", "tileSize": 0}]})");
    const std::string message =
        ThrownMessage<AssetError>([&] { SceneAssembler::BuildTree(engine.GetScene(), broken, "Other.json", nullptr); });
    EXPECT_NE(message.find("tileSize"), std::string::npos) << message;
    EXPECT_NE(message.find("must be at least 1 voxel"), std::string::npos) << message;
}

}  // namespace
