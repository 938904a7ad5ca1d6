#include "GameElements/Character/Enemy/EnemySpawner.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Data/LevelData.h"
#include "Data/LevelProgressData.h"
#include "Utilities/Events.h"
#include "engine/time/Time.h"
#include "game/GameElements/Character/Enemy/EnemyWorld.h"

namespace {

// Frames of EnemyWorld are 1/64 s. A wait resumes at a frame after its end and the next one
// starts there, so the times drift by a frame or two a wait: well inside the 0.3 s between
// two enemies of a wave.
constexpr double FRAME = EnemyWorld::DT;
constexpr double WAIT_TOLERANCE = 0.1;
constexpr double NEVER = -1.0;

struct TimetableCase {
    const char* Name;
    std::vector<WaveData> Waves;
    float InWaveDelay;
    double ResetAt;  // seconds after the level start; NEVER for no reset
    std::vector<double> WaveTimes;  // when each started wave is announced
    std::vector<double> EnemyTimes;  // when each enemy appears
    int Errors;
    int ActiveAtTheEnd;
};

WaveData Wave(float at, int enemies) { return {EnemyType::Normal, at, enemies}; }

std::vector<double> waveTimes;
void NoteWave() { waveTimes.push_back(engine::Time::GameTime()); }

std::vector<Enemy*> Instances() {
    return engine::Engine::Current().GetScene().Find("Pool_Enemy_Normal")->GetComponentsInChildren<Enemy>(true);
}

// The level's timetable as the spawner keeps it: when waves start and enemies appear, what
// a wrong timetable or delay does, and what a reset in the middle of a wave leaves.
TEST(EnemySpawner, KeepsTheLevelsWaveTimetable) {
    const TimetableCase cases[] = {
        {"waves at 0, 10 and 10 s", {Wave(0.0f, 2), Wave(10.0f, 2), Wave(10.0f, 1)}, 0.3f, NEVER,
         {FRAME, 10.0, 10.0}, {FRAME, 0.3, 10.0, 10.0, 10.3}, 0, 5},
        {"a wave out of order ends the timetable there with an error", {Wave(2.0f, 1), Wave(1.0f, 1), Wave(3.0f, 1)},
         0.3f, NEVER, {2.0}, {2.0}, 1, 1},
        {"a negative in-wave delay ends each wave after its first enemy", {Wave(0.0f, 3), Wave(1.0f, 3)}, -0.3f,
         NEVER, {FRAME, 1.0}, {FRAME, 1.0}, 2, 2},
        {"an in-wave delay that is not a number ends each wave after its first enemy", {Wave(0.0f, 3), Wave(1.0f, 3)},
         std::numeric_limits<float>::quiet_NaN(), NEVER, {FRAME, 1.0}, {FRAME, 1.0}, 2, 2},
        {"a reset during a wave places nothing more and returns every enemy", {Wave(0.0f, 5), Wave(4.0f, 2)}, 0.3f,
         0.7, {FRAME}, {FRAME, 0.3, 0.6}, 0, 0},
    };
    for (const TimetableCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EnemyWorld world;
        world.Settings.InWaveSpawnDelayInSeconds = c.InWaveDelay;
        world.Start();
        engine::GameObject& point = engine::Engine::Current().GetScene().CreateGameObject("SpawnPoint");
        EnemySpawner spawner;
        spawner.Initialize({&point.GetTransform()});
        LevelData level;
        level.Waves = c.Waves;

        waveTimes.clear();
        Events::Enemies::OnWaveSpawned.Subscribe<&NoteWave>();
        const double start = world.Now();
        spawner.Reinitialize(LevelProgressData{}, level, false);
        std::vector<double> enemyTimes;
        int lives = 0;
        bool reset = c.ResetAt == NEVER;
        while (world.Now() - start < 15.0) {
            if (!reset && world.Now() - start >= c.ResetAt) {
                spawner.Reset();
                reset = true;
            }
            world.Tick();
            int spawned = 0;
            for (const Enemy* enemy : Instances()) spawned += enemy->SpawnCount();
            for (; lives < spawned; ++lives) enemyTimes.push_back(world.Now() - start);
        }
        Events::Enemies::OnWaveSpawned.Unsubscribe<&NoteWave>();

        ASSERT_EQ(waveTimes.size(), c.WaveTimes.size());
        for (std::size_t i = 0; i < waveTimes.size(); ++i)
            EXPECT_NEAR(waveTimes[i] - start, c.WaveTimes[i], WAIT_TOLERANCE);
        ASSERT_EQ(enemyTimes.size(), c.EnemyTimes.size());
        for (std::size_t i = 0; i < enemyTimes.size(); ++i) EXPECT_NEAR(enemyTimes[i], c.EnemyTimes[i], WAIT_TOLERANCE);
        EXPECT_EQ(world.Log.Lines(engine::LogLevel::Error).size(), static_cast<std::size_t>(c.Errors));
        int active = 0;
        for (const Enemy* enemy : Instances()) active += enemy->GetGameObject().ActiveSelf();
        EXPECT_EQ(active, c.ActiveAtTheEnd);
    }
}

struct PlacementCase {
    const char* Name;
    engine::Vector3 Center;  // the wave's spawn point, with no spread around it
    engine::Vector3 Expected;
    float Tolerance;
};

// An enemy stands where the navigation mesh is: at the nearest point of it to the place drawn,
// or at the origin when the mesh is nowhere near.
TEST(EnemySpawner, PlacesEachEnemyOnTheNearestPointOfTheMesh) {
    // Ground walkable from -10 to 10, less the build's agent radius at the edge. The places
    // under and above it lie beyond the reach of the straight walk's look for the floor.
    const PlacementCase cases[] = {
        {"under the floor", {3.0f, -6.0f, 2.0f}, {3.0f, 0.0f, 2.0f}, 0.1f},
        {"above the floor", {-4.0f, 5.0f, -5.0f}, {-4.0f, 0.0f, -5.0f}, 0.1f},
        {"beyond the ground's edge", {14.0f, 0.0f, 1.0f}, {9.5f, 0.0f, 1.0f}, 0.5f},
        {"far from any mesh", {60.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EnemyWorld world;
        world.Settings.SpawnWaveRadius = 0.0f;
        world.Settings.BaseSpeed = 0.0f;  // the enemy stays where it was placed
        world.Start();
        world.BuildGround({-10.0f, -10.0f}, {10.0f, 10.0f});
        // A returned enemy, whose agent is off: nothing but the spawner puts it on the ground.
        world.Despawn(world.Spawn());
        engine::GameObject& point = engine::Engine::Current().GetScene().CreateGameObject("SpawnPoint");
        point.GetTransform().SetPosition(c.Center);
        EnemySpawner spawner;
        spawner.Initialize({&point.GetTransform()});
        LevelData level;
        level.Waves = {Wave(0.0f, 1)};
        spawner.Reinitialize(LevelProgressData{}, level, false);
        world.Tick(2);

        const Enemy* placed = nullptr;
        for (const Enemy* enemy : Instances())
            if (enemy->GetGameObject().ActiveSelf()) placed = enemy;
        ASSERT_NE(placed, nullptr);
        EXPECT_NEAR(placed->Position().x, c.Expected.x, c.Tolerance);
        EXPECT_NEAR(placed->Position().y, c.Expected.y, c.Tolerance);
        EXPECT_NEAR(placed->Position().z, c.Expected.z, c.Tolerance);
    }
}

}  // namespace
