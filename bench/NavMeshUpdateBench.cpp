#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

#include "AllocationCounter.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "GameElements/UI/UIPanel.h"
#include "Scene/ArenaScene.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/build/NavMeshSurface.h"
#include "engine/navigation/world/NavMeshData.h"
#include "engine/resources/Json.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;
using Wall = std::chrono::steady_clock;

constexpr float DT = 1.0f / 60.0f;
// The arena's build box, as its scene authors it, around the player's spawn point.
const Vector3 BUILD_BOX_SIZE{60.0f, 2.0f, 60.0f};
const Vector3 SPAWN_POINT{5.0f, 0.0f, -27.0f};
constexpr float MOVE = 3.0f;  // the distance from the last centre that makes the arena update

double Seconds(Wall::duration d) { return std::chrono::duration<double>(d).count(); }

// The arena's walkable geometry and build settings, as its navigation-mesh builder collects them,
// in an engine that waits for each update at the frame after it was asked for. Stretched, the
// ground reaches so far that a box walking straight on never runs out of it.
class ArenaGround {
public:
    explicit ArenaGround(bool stretched = false) {
        constexpr float STRETCHED_SIZE = 1e6f;
        _engine.System<NavigationSystem>().SetWaitForBuilds(true);
        ArenaScene::Assemble(_engine.GetScene(), ARENA_ASSETS_DIR);
        const NavMeshSurface* surface = _engine.GetScene().FindObjectOfType<NavMeshSurface>();
        if (!surface) throw std::logic_error("The arena has no navigation-mesh surface.");
        _settings = surface->GetBuildSettings();
        NavMeshBuilder::CollectSources(&surface->GetTransform(), surface->LayerMask(), surface->UseGeometry(),
                                       surface->DefaultArea(), {}, _sources);
        if (stretched)
            for (NavMeshBuildSource& source : _sources) source.Size.x = source.Size.z = STRETCHED_SIZE;
    }

    NavigationSystem& Navigation() { return _engine.System<NavigationSystem>(); }

    // One update of the data around the centre, applied at the next frame.
    void Update(NavMeshData& data, Vector3 centre) {
        NavMeshBuilder::UpdateNavMeshDataAsync(data, _settings, _sources, NavMeshBounds{centre, BUILD_BOX_SIZE});
        _engine.Tick(DT);
    }

    // The same, built and applied at once on this thread.
    void UpdateNow(NavMeshData& data, Vector3 centre) {
        NavMeshBuilder::UpdateNavMeshData(data, _settings, _sources, NavMeshBounds{centre, BUILD_BOX_SIZE});
    }

private:
    Engine _engine;
    NavMeshBuildSettings _settings;
    std::vector<NavMeshBuildSource> _sources;
};

// The box's centre, each time MOVE further on: straight on at a slant, into tiles it never
// saw, or round loops of 12 units' radius as a steered player makes them, back into tiles
// it left a moment ago.
class Walk {
public:
    explicit Walk(bool loops) : _turn(loops ? MOVE / 12.0f : 0.0f) {}

    Vector3 Next() {
        _heading += _turn;
        _centre += Vector3{std::cos(_heading), 0.0f, std::sin(_heading)} * MOVE;
        return _centre;
    }

private:
    float _turn;
    float _heading = 0.5f;
    Vector3 _centre = SPAWN_POINT;
};

// One update of the arena's box after a 3-unit move, from asking for it to its being applied:
// onto new ground each time (loops:0), or round and round (loops:1).
void BM_NavMeshUpdateAfterMove(benchmark::State& state) {
    const bool loops = state.range(0) != 0;
    ArenaGround arena{!loops};
    NavMeshData data;
    NavMesh::AddNavMeshData(data);
    Walk walk{loops};
    // Two loops' worth first, so that the storage the updates reuse has grown to its size.
    for (int i = 0; i < 50; ++i) arena.Update(data, walk.Next());
    const std::uint64_t tilesBefore = arena.Navigation().TileBuildCount();
    const std::size_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) arena.Update(data, walk.Next());
    const auto updates = static_cast<double>(state.iterations());
    state.counters["tiles_rebuilt"] = static_cast<double>(arena.Navigation().TileBuildCount() - tilesBefore) / updates;
    state.counters["tiles"] = data.TileCount();
    state.counters["allocs_per_update"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) / updates;
}
BENCHMARK(BM_NavMeshUpdateAfterMove)->ArgName("loops")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same box built whole, into data that holds nothing yet: on the worker threads, or all of
// it on this thread (workers:0).
void BM_NavMeshBuildArenaBox(benchmark::State& state) {
    const bool workers = state.range(0) != 0;
    ArenaGround arena;
    int tiles = 0;
    for (auto _ : state) {
        NavMeshData data;
        if (workers)
            arena.Update(data, SPAWN_POINT);
        else
            arena.UpdateNow(data, SPAWN_POINT);
        tiles = data.TileCount();
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_NavMeshBuildArenaBox)->ArgName("workers")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The arena's box built around the spawn point, and points over it half a unit above the
// ground, as the game's queries ask about them.
struct QueriedBox {
    QueriedBox() {
        NavMesh::AddNavMeshData(Data);
        Arena.Update(Data, SPAWN_POINT);
        std::mt19937 random{1};
        std::uniform_real_distribution<float> offset(-25.0f, 25.0f);
        for (Vector3& p : Points) p = SPAWN_POINT + Vector3{offset(random), 0.5f, offset(random)};
    }
    Vector3 Point(std::size_t i) const { return Points[i % Points.size()]; }

    ArenaGround Arena;
    NavMeshData Data;
    std::vector<Vector3> Points = std::vector<Vector3>(4096);
};

// The nearest mesh point within a distance (the argument): 4 as an enemy off the mesh looks
// for the ground every frame, 32 as the wave spawner tries a place.
void BM_NavMeshSampleArenaBox(benchmark::State& state) {
    const QueriedBox box;
    const auto distance = static_cast<float>(state.range(0));
    std::size_t next = 0;
    Vector3 hit;
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::SamplePosition(box.Point(next++), hit, distance));
}
BENCHMARK(BM_NavMeshSampleArenaBox)->Arg(4)->Arg(32);

// A walk between two points of the box, as an enemy asks for one.
void BM_NavMeshPathArenaBox(benchmark::State& state) {
    const QueriedBox box;
    NavMeshPath path;
    std::size_t next = 0, corners = 0;
    for (auto _ : state) {
        NavMesh::CalculatePath(box.Point(next), box.Point(next + 1), NavMesh::ALL_AREAS, path);
        corners += path.Corners().size();
        next += 2;
    }
    state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NavMeshPathArenaBox);

// Times the navigation system's step of each frame, where a run not paced to the clock waits
// for the updates it asked for.
class NavigationStepClock final : public EngineSystem {
public:
    class End final : public EngineSystem {
    public:
        explicit End(NavigationStepClock& clock) : _clock(clock) {}
        int Order() const override { return NavigationSystem::ORDER + 1; }
        void ApplyBackgroundWork() override { _clock.Waited += Wall::now() - _clock._start; }

    private:
        NavigationStepClock& _clock;
    };

    int Order() const override { return NavigationSystem::ORDER - 1; }
    void ApplyBackgroundWork() override { _start = Wall::now(); }
    Wall::duration Waited{};

private:
    Wall::time_point _start;
};

// The shipped assets with a player who outlives the first level's waves, so that the level
// runs its whole countdown.
fs::path MakeSteeredAssets(const fs::path& root) {
    const fs::path assets = root / "assets";
    fs::create_directories(assets);
    fs::copy(ARENA_ASSETS_DIR, assets, fs::copy_options::recursive);
    const fs::path player = assets / "Resources" / "Data" / "Player" / "PlayerProperties_Level1.json";
    Json json = Json::parse(std::ifstream{player});
    json["MaxHealth"] = 1'000'000'000;
    std::ofstream{player} << json.dump(4);
    return assets;
}

bool levelEnded = false;
void OnLevelEnd(bool) { levelEnded = true; }

// What one steered level took.
struct SteeredLevel {
    double WallSeconds = 0.0;
    double GameSeconds = 0.0;
    double NavigationWaitSeconds = 0.0;
    std::uint64_t Updates = 0;
    std::uint64_t TilesBuilt = 0;
    Vector3 End{0.0f};  // where the player ended
    bool Ended = false;
};

// The first level played from its start to its end, not paced to the clock, the player steered
// round wide loops with the movement stick, in an engine of its own; the scene's services and
// subscriptions are forgotten afterwards, so that the next level starts as this one did.
SteeredLevel PlaySteeredLevel(const fs::path& assets) {
    constexpr const char* STICK = "<Gamepad>/leftStick";
    constexpr float STICK_TURN_SECONDS = 17.0f;  // loops of about 12 units' radius at the player's speed
    constexpr double MAX_GAME_SECONDS = 600.0;
    struct Forget {
        ~Forget() { ArenaScene::Reset(); }
    } forget;
    NavigationStepClock clock;
    NavigationStepClock::End clockEnd{clock};
    Random::SetSeed(1);
    Engine engine;
    NavigationSystem& navigation = engine.System<NavigationSystem>();
    navigation.SetWaitForBuilds(true);
    engine.AddSystem(clock);
    engine.AddSystem(clockEnd);
    Events::GameStates::OnLevelEnd.Subscribe<&OnLevelEnd>();
    ArenaScene::Assemble(engine.GetScene(), assets.string());
    engine.GetScene().Load();
    engine.Tick(DT);
    for (UIPanel* panel : engine.GetScene().FindObjectsOfType<UIPanel>()) panel->ActionButton()->Press();

    levelEnded = false;
    const double startTime = engine.GetClock().GameTime();
    const Wall::time_point start = Wall::now();
    float stickAngle = 0.0f;
    while (!levelEnded && engine.GetClock().GameTime() - startTime < MAX_GAME_SECONDS) {
        stickAngle += 2.0f * std::numbers::pi_v<float> * DT / STICK_TURN_SECONDS;
        InputSystem::Current().SetControlValue(STICK, {std::cos(stickAngle), std::sin(stickAngle)});
        engine.Tick(DT);
    }
    SteeredLevel level;
    level.WallSeconds = Seconds(Wall::now() - start);
    level.GameSeconds = engine.GetClock().GameTime() - startTime;
    level.NavigationWaitSeconds = Seconds(clock.Waited);
    level.Updates = navigation.BuildRequestCount();
    level.TilesBuilt = navigation.TileBuildCount();
    level.End = ServiceLocator::Resolve<PlayerSystem>()->Position();
    level.Ended = levelEnded;
    engine.RemoveSystem(clockEnd);
    engine.RemoveSystem(clock);
    return level;
}

// A steered level's real-time factor: game time over wall time.
void BM_SteeredLevel(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / "arena-bench-steered-level";
    fs::remove_all(root);
    const fs::path assets = MakeSteeredAssets(root);
    SteeredLevel total;
    for (auto _ : state) {
        fs::remove_all(root / "data");
        Storage::SetPersistentDataPath((root / "data").string());
        const SteeredLevel level = PlaySteeredLevel(assets);
        state.SetIterationTime(level.WallSeconds);
        if (!level.Ended) state.SkipWithError("The level did not end.");
        total.WallSeconds += level.WallSeconds;
        total.GameSeconds += level.GameSeconds;
        total.NavigationWaitSeconds += level.NavigationWaitSeconds;
        total.Updates += level.Updates;
        total.TilesBuilt += level.TilesBuilt;
        total.End = level.End;
    }
    fs::remove_all(root);

    const auto levels = static_cast<double>(state.iterations());
    state.counters["real_time_factor"] = total.GameSeconds / total.WallSeconds;
    state.counters["game_s"] = total.GameSeconds / levels;
    state.counters["nav_wait_s"] = total.NavigationWaitSeconds / levels;
    state.counters["nav_updates"] = static_cast<double>(total.Updates) / levels;
    state.counters["tiles_rebuilt"] = static_cast<double>(total.TilesBuilt) / levels;
    // The same from run to run for the same seed.
    state.counters["end_x"] = total.End.x;
    state.counters["end_z"] = total.End.z;
}
BENCHMARK(BM_SteeredLevel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
