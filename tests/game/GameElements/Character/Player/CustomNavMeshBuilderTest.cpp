#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameElements/Character/Player/CustomNavMeshBuilder.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/world/NavMeshData.h"

using engine::Vector3;

namespace {

constexpr float DT = 1.0f / 60.0f;
// Away from the origin, so a mesh centred on the world instead of on the player would be noticed.
const Vector3 SPAWN_POINT{5.0f, 0.0f, -27.0f};

// The builder on its object with the surface and, under it, ground on two layers: the
// surface takes layer 0 only. The player is an inactive object: only its position is read.
class BuilderWorld {
public:
    // Registers the player with the locator before the builder is created. Without a surface only
    // the builder's reference to it is left out; the surface component itself remains on the
    // object.
    explicit BuilderWorld(bool withSurface = true) {
        engine::RegisterNavigationComponents();
        engine::SceneAssembler::RegisterComponent<CustomNavMeshBuilder>("CustomNavMeshBuilder");
        GameObject& player = Scene().CreateGameObject("Player");
        player.SetActive(false);
        _player = &player.AddComponent<PlayerSystem>();
        ServiceLocator::Register<PlayerSystem>(_player);

        // Carries its own trailing comma, so the JSON stays valid when it is empty.
        const std::string surface = withSurface ? R"("_surface": ".",)" : "";
        // The layer mask 1 has only bit 0 set and so admits layer 0; layer 4 would need the value
        // 16. The ground reaches from -100 to 100 on x and z with its top at y = 0.
        engine::SceneAssembler::BuildTree(Scene(), engine::Json::parse(R"({
            "name": "NavMeshBuilder",
            "components": [
                {"type": "NavMeshSurface", "layerMask": 1, "useGeometry": 1, "agentRadius": 0.5},
                {"type": "CustomNavMeshBuilder", )" + surface + R"( "_updateRate": 0.1}
            ],
            "children": [
                {"name": "Ground", "layer": 0, "position": [0, -0.5, 0],
                 "components": [{"type": "NavMeshSourceBox", "size": [200, 1, 200]}]},
                {"name": "Roof", "layer": 4, "position": [0, -0.5, 60],
                 "components": [{"type": "NavMeshSourceBox", "size": [20, 1, 20]}]}
            ]})"),
                                          "Builder.json", nullptr);
        Scene().Load();
    }

    engine::Scene& Scene() { return _engine.GetScene(); }
    engine::NavigationSystem& Navigation() { return _engine.System<engine::NavigationSystem>(); }
    // The builder adds its data object when it is created, so index 0 exists from then on; at()
    // would throw otherwise.
    const engine::NavMeshData& Data() { return *Navigation().WorldData().at(0); }
    // Counts builds that were asked for, finished or not, so it can be checked right after an
    // event without waiting.
    std::uint64_t Requests() { return Navigation().BuildRequestCount(); }
    void MovePlayer(Vector3 position) { _player->SetPosition(position); }

    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / DT + 0.5f); ++i) _engine.Tick(DT);
    }
    // Frames until no build is pending, each giving the build thread a moment.
    bool RunUntilBuilt() {
        for (int frame = 0; frame < 30000; ++frame) {
            if (Navigation().PendingBuildCount() == 0) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            _engine.Tick(DT);
        }
        return false;
    }
    void StartLevel() { Events::GameStates::OnLevelStarted.Raise(); }
    void EndLevel() { Events::GameStates::OnLevelEnd.Raise(true); }
    // Starts a level with the player far from the last center, so it rebuilds at once; returns
    // where the player stands.
    Vector3 StartLevelAwayFromTheLastCenter() {
        const Vector3 start = Data().SourceBounds().Center + Vector3{30, 0, 0};
        MovePlayer(start);
        StartLevel();
        return start;
    }
    CustomNavMeshBuilder& Builder() { return *Scene().Find("NavMeshBuilder")->GetComponent<CustomNavMeshBuilder>(); }

    // Declared before the engine, so messages from its construction are included.
    engine::LogCapture Log;

private:
    using GameObject = engine::GameObject;
    engine::Engine _engine;
    PlayerSystem* _player = nullptr;
};

TEST(CustomNavMeshBuilder, AddsOneEmptyDataObjectToTheWorldWhenCreated) {
    BuilderWorld world;
    ASSERT_EQ(world.Navigation().WorldData().size(), 1u);
    EXPECT_TRUE(world.Data().IsEmpty());
    EXPECT_EQ(world.Requests(), 0u);
    // One second is ten times the update interval, enough for a loop that was running too early to
    // give itself away.
    world.RunFor(1.0f);
    EXPECT_EQ(world.Requests(), 0u);  // nothing is built before a level starts
}

TEST(CustomNavMeshBuilder, TheFirstLevelRebuildsAtOnceAroundThePlayer) {
    BuilderWorld world;
    world.MovePlayer(SPAWN_POINT);
    world.StartLevel();
    EXPECT_EQ(world.Requests(), 1u);  // inside the level-start event
    ASSERT_TRUE(world.RunUntilBuilt());
    EXPECT_EQ(world.Data().SourceBounds().Center, SPAWN_POINT);
    // The box reaches 10 units from the player on x and z, far less than the ground, so it is the
    // box that limits the mesh in the checks below.
    EXPECT_EQ(world.Data().SourceBounds().Size, Vector3(20, 1, 20));

    Vector3 hit;
    EXPECT_TRUE(engine::NavMesh::SamplePosition(SPAWN_POINT, hit, 0.5f));
    // 9 units out on both axes is still inside the 10 of the box, even after the agent radius of
    // 0.5 is taken off the edge. The point 12 units out is 2 beyond the box, too far for a search
    // radius of 0.5.
    EXPECT_TRUE(engine::NavMesh::SamplePosition(SPAWN_POINT + Vector3{9, 0, -9}, hit, 0.5f));
    EXPECT_FALSE(engine::NavMesh::SamplePosition(SPAWN_POINT + Vector3{12, 0, 0}, hit, 0.5f));
    EXPECT_TRUE(world.Log.Lines(engine::LogLevel::Error).empty());
}

TEST(CustomNavMeshBuilder, RebuildsOnceThePlayerIsThresholdFarFromTheLastCenter) {
    struct Case {
        const char* Name;
        Vector3 Move;
        bool Rebuilds;
    };
    const Case cases[] = {
        {"not far enough", {2.9f, 0, 0}, false},
        {"diagonally not far enough", {2.0f, 0, 2.0f}, false},
        {"exactly the threshold", {3.0f, 0, 0}, true},
        {"beyond it, vertically", {0, 3.5f, 0}, true},
    };
    // One level per case, each starting far from the last center, so it rebuilds at once.
    BuilderWorld world;
    std::uint64_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Vector3 start = world.StartLevelAwayFromTheLastCenter();
        ASSERT_TRUE(world.RunUntilBuilt());
        EXPECT_EQ(world.Requests(), ++requests);
        world.MovePlayer(start + c.Move);
        world.RunFor(0.15f);  // at least one further pass
        if (c.Rebuilds) ++requests;
        EXPECT_EQ(world.Requests(), requests);
        ASSERT_TRUE(world.RunUntilBuilt());
        EXPECT_EQ(world.Data().SourceBounds().Center, c.Rebuilds ? start + c.Move : start);
        world.EndLevel();
    }
}

TEST(CustomNavMeshBuilder, CollectsOnlyTheSurfaceLayersUnderItsObject) {
    BuilderWorld world;
    world.MovePlayer({0, 0, 60});  // over the roof, which lies on a layer the surface leaves out
    world.StartLevel();
    ASSERT_TRUE(world.RunUntilBuilt());
    // An empty result would make the position check below fail for a different reason, so it is
    // ruled out first.
    EXPECT_FALSE(world.Data().IsEmpty());  // the ground spans this box too, at y = 0
    Vector3 hit;
    EXPECT_TRUE(engine::NavMesh::SamplePosition({0, 0, 60}, hit, 0.5f));
    EXPECT_NEAR(hit.y, 0.0f, 0.15f);
}

TEST(CustomNavMeshBuilder, StopsAtTheLevelEndAndStartsAgainAtTheNextLevel) {
    BuilderWorld world;
    world.MovePlayer(SPAWN_POINT);
    world.StartLevel();
    ASSERT_TRUE(world.RunUntilBuilt());
    world.EndLevel();

    world.MovePlayer({40, 0, 40});
    // The player now stands far from the last centre, and ten update intervals go by. A loop that
    // had survived the level end would ask for a build.
    world.RunFor(1.0f);
    EXPECT_EQ(world.Requests(), 1u);
    EXPECT_EQ(world.Data().SourceBounds().Center, SPAWN_POINT);  // the mesh keeps the last build
    Vector3 hit;
    EXPECT_TRUE(engine::NavMesh::SamplePosition(SPAWN_POINT, hit, 0.5f));

    // The next level starts where the player stands now, far from the last center.
    world.StartLevel();
    // Checked before any frame runs, so the restarted loop makes its first pass inside the event,
    // as in the first level.
    EXPECT_EQ(world.Requests(), 2u);
    ASSERT_TRUE(world.RunUntilBuilt());
    EXPECT_EQ(world.Data().SourceBounds().Center, Vector3(40, 0, 40));
    world.EndLevel();

    // A level starting near the last center keeps the mesh it has.
    world.MovePlayer({41, 0, 41});
    // (41, 41) is about 1.41 from the last centre (40, 40), below the threshold of 3, so neither
    // the start nor the passes after it ask for a build.
    world.StartLevel();
    world.RunFor(0.5f);
    EXPECT_EQ(world.Requests(), 2u);
    // Now 5 and 1 units from that centre, about 5.1 in all. The distance is measured from the last
    // build and not from where this level began.
    world.MovePlayer({45, 0, 41});
    world.RunFor(0.15f);
    EXPECT_EQ(world.Requests(), 3u);
    world.EndLevel();
}

// Switched off, the builder no longer hears the level end, so its loop must end with it.
TEST(CustomNavMeshBuilder, SwitchedOffDuringALevelItRebuildsNoMoreAndStartsAgainWhenBackOn) {
    struct Case {
        const char* Name;
        void (*Switch)(CustomNavMeshBuilder&, bool on);
    };
    const Case cases[] = {
        {"the builder disabled", [](CustomNavMeshBuilder& builder, bool on) { builder.SetEnabled(on); }},
        {"its object deactivated",
         [](CustomNavMeshBuilder& builder, bool on) { builder.GetGameObject().SetActive(on); }},
    };
    BuilderWorld world;
    std::uint64_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Vector3 start = world.StartLevelAwayFromTheLastCenter();
        ASSERT_TRUE(world.RunUntilBuilt());
        EXPECT_EQ(world.Requests(), ++requests);

        c.Switch(world.Builder(), false);
        const Vector3 away = start + Vector3{0, 0, 20};
        world.MovePlayer(away);
        world.RunFor(1.0f);
        EXPECT_EQ(world.Requests(), requests);

        c.Switch(world.Builder(), true);
        world.EndLevel();
        world.StartLevel();
        EXPECT_EQ(world.Requests(), ++requests);
        ASSERT_TRUE(world.RunUntilBuilt());
        EXPECT_EQ(world.Data().SourceBounds().Center, away);
        world.EndLevel();
    }
    EXPECT_TRUE(world.Log.Lines(engine::LogLevel::Error).empty());
}

TEST(CustomNavMeshBuilder, WithoutASurfaceEachLevelsLoopEndsWithAnError) {
    BuilderWorld world{false};
    // Far enough from the origin that the first pass wants to build and so needs the missing
    // surface.
    world.MovePlayer(SPAWN_POINT);
    world.StartLevel();
    EXPECT_EQ(world.Requests(), 0u);
    // The error is there before any frame has run, since the first pass happens inside the
    // level-start event.
    EXPECT_EQ(world.Log.Lines(engine::LogLevel::Error).size(), 1u);
    world.RunFor(0.5f);
    EXPECT_EQ(world.Log.Lines(engine::LogLevel::Error).size(), 1u);  // the loop has ended
    world.EndLevel();
}

}  // namespace
