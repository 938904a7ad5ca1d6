// Scratch: pictures for looking at; not part of the suite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Enemy/EnemySpawner.h"
#include "GameElements/Character/Health.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "Utilities/ServiceLocator.h"
#include "WindowWorld.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Only joins the strings and creates no folder.
std::string Out(const std::string& name) { return "/tmp/i17look/" + name; }

// Takes a position in the world, not an offset from the player, and reads where the player stands
// at the moment of the call. The enemy comes from the pool, so the reference is not the caller's
// to delete.
Enemy& Place(EnemyType type, Vector3 at) {
    const Vector3 player = ServiceLocator::Resolve<PlayerSystem>()->Position();
    return *ServiceLocator::Resolve<Enemy::Pool>()->Spawn(type, Enemy::SpawnData{at, player, 1.0f});
}

}  // namespace

TEST(ScratchPictures, DISABLED_Crowd) {
    WindowWorld world{WorldData::Shipped};
    world.StartLevel(1.0f);
    // The spawner is reset once the level has started, so that the enemies placed below have the
    // arena to themselves.
    ServiceLocator::Resolve<EnemySpawner>()->Reset();
    const Vector3 player = ServiceLocator::Resolve<PlayerSystem>()->Position();
    for (int i = 0; i < 10; ++i) {
        // 0.63 radians is about a tenth of a full turn, so ten enemies stand in a ring of radius
        // 6. Number 0 is straight along z, and the elite, number 3, is at 1.89 radians, about
        // (5.7, -1.9) from the player.
        const float a = 0.63f * static_cast<float>(i);
        Place(i == 3 ? EnemyType::Elite : EnemyType::Normal, player + Vector3{6.0f * std::sin(a), 0.0f, 6.0f * std::cos(a)});
    }
    for (int i = 0; i < 40; ++i) {
        world.RunFor(0.1f);
        WritePng(world.Frame(), Out("crowd-" + std::to_string(i) + ".png"));
    }
}

TEST(ScratchPictures, DISABLED_Death) {
    WindowWorld world{WorldData::Shipped};
    world.StartLevel(1.0f);
    ServiceLocator::Resolve<EnemySpawner>()->Reset();
    const Vector3 player = ServiceLocator::Resolve<PlayerSystem>()->Position();
    Enemy& a = Place(EnemyType::Normal, player + Vector3{3.5f, 0.0f, 2.0f});
    Enemy& b = Place(EnemyType::Elite, player + Vector3{-3.0f, 0.0f, 3.0f});
    Enemy& c = Place(EnemyType::Normal, player + Vector3{0.5f, 0.0f, 5.0f});
    world.RunFor(0.4f);
    // The deaths are staggered: this one falls 0.4 s after the enemies were placed, the second at
    // 0.55 s and the third at 0.75 s, so one picture shows different stages of dying.
    a.TakeDamage(100000, Vectors::Zero, 10.0f);
    world.RunFor(0.15f);
    b.TakeDamage(100000, Vectors::Zero, 10.0f);
    world.RunFor(0.2f);
    c.TakeDamage(100000, Vectors::Zero, 10.0f);
    for (int i = 0; i < 12; ++i) {
        // The picture is written before time moves on, so number 0 shows the moment of the third
        // hit.
        WritePng(world.Frame(), Out("death-" + std::to_string(i) + ".png"));
        world.RunFor(0.1f);
    }
}

TEST(ScratchPictures, DISABLED_Boss) {
    WindowWorld world{WorldData::Shipped};
    world.StartLevel(1.0f);
    ServiceLocator::Resolve<EnemySpawner>()->Reset();
    const Vector3 player = ServiceLocator::Resolve<PlayerSystem>()->Position();
    Enemy& boss = Place(EnemyType::Boss, player + Vector3{2.0f, 0.0f, 7.0f});
    Place(EnemyType::Normal, player + Vector3{-4.0f, 0.0f, 5.0f});
    Place(EnemyType::Normal, player + Vector3{5.0f, 0.0f, 2.0f});
    // Set after spawning, so it replaces the health the boss came with. front() needs at least one
    // Health under the enemy's object.
    boss.GetGameObject().GetComponentsInChildren<Health>().front()->Initialize(3000);
    for (int i = 0; i < 30; ++i) {
        world.RunFor(0.2f);
        WritePng(world.Frame(), Out("boss-" + std::to_string(i) + ".png"));
    }
}

TEST(ScratchPictures, DISABLED_PlayerDeath) {
    WindowWorld world{WorldData::Shipped};
    world.StartLevel(1.0f);
    ServiceLocator::Resolve<EnemySpawner>()->Reset();
    const Vector3 player = ServiceLocator::Resolve<PlayerSystem>()->Position();
    Place(EnemyType::Normal, player + Vector3{2.0f, 0.0f, 3.0f});
    Place(EnemyType::Normal, player + Vector3{-3.0f, 0.0f, 2.0f});
    world.RunFor(1.0f);
    ServiceLocator::Resolve<PlayerSystem>()->TakeDamage(1000000, Vectors::Forward);
    for (int i = 0; i < 8; ++i) {
        // Screen() rather than Frame(), as the window tests read the panels from it.
        WritePng(world.Screen(), Out("player-death-" + std::to_string(i) + ".png"));
        world.RunFor(0.2f);
    }
}
