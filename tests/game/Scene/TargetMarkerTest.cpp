#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "GameElements/Character/Enemy/Enemy.h"
#include "Utilities/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "support/TestWorld.h"

// The red marker of the locked target on the shipped scene, watched frame by frame while the
// player stands and fights: it stands on an enemy in the scene, living or lying dead, and
// leaves a dead one by the next target search.
namespace {

constexpr const char* ENEMY_POOLS[] = {"Pool_Enemy_Normal", "Pool_Enemy_Elite", "Pool_Enemy_Boss"};
constexpr double SEARCH_SECONDS = 0.5;
// The handler places the marker in its frame update; the agents and the pushes of hits move the
// enemies after it, so that for a frame it may lag one push behind.
constexpr float ON_ENEMY = 0.25f;

class MarkerWatch {
public:
    explicit MarkerWatch(TestWorld& world) : _world(world), _marker(*world.Scene().Find("TargetIndicator")) {
        Events::Enemies::OnEnemyDead.Subscribe<&MarkerWatch::OnEnemyDead>(this);
    }
    ~MarkerWatch() { Events::Enemies::OnEnemyDead.Unsubscribe<&MarkerWatch::OnEnemyDead>(this); }
    MarkerWatch(const MarkerWatch&) = delete;
    MarkerWatch& operator=(const MarkerWatch&) = delete;

    void Look() {
        if (!_marker.ActiveSelf()) return;
        ++_shown;
        const double now = _world.Engine().GetClock().GameTime();
        const Enemy* under = Under();
        _astray = under ? 0 : _astray + 1;
        if (_astray > 1) return Fault("stands where no enemy is");
        if (!under || under->IsAlive()) return;
        ++_onDead;
        if (now - _diedAt[under] > SEARCH_SECONDS + 2.5 * TestWorld::DT)
            Fault("stays on a dead enemy after the next search");
    }

    int Deaths() const { return static_cast<int>(_diedAt.size()); }
    int FramesShown() const { return _shown; }
    int FramesOnDead() const { return _onDead; }
    const std::vector<std::string>& Faults() const { return _faults; }

private:
    // The enemy in the scene that the marker stands on: the nearest living one, else the
    // nearest dead one.
    const Enemy* Under() const {
        const engine::Vector3 at = _marker.GetTransform().Position();
        const Enemy* under = nullptr;
        const auto before = [&](const Enemy& enemy) {
            if (!under) return true;
            if (enemy.IsAlive() != under->IsAlive()) return enemy.IsAlive();
            return engine::Math::Distance(enemy.Position(), at) < engine::Math::Distance(under->Position(), at);
        };
        for (const char* name : ENEMY_POOLS)
            if (engine::GameObject* pool = _world.Scene().Find(name))
                for (const Enemy* enemy : pool->GetComponentsInChildren<Enemy>(false))
                    if (engine::Math::Distance(enemy->Position(), at) < ON_ENEMY && before(*enemy)) under = enemy;
        return under;
    }

    void OnEnemyDead(Enemy* enemy) { _diedAt[enemy] = _world.Engine().GetClock().GameTime(); }

    void Fault(const std::string& what) {
        if (_faults.size() < 10)
            _faults.push_back(std::to_string(_world.Engine().GetClock().GameTime()) + " s: the marker " + what);
    }

    TestWorld& _world;
    engine::GameObject& _marker;
    std::map<const Enemy*, double> _diedAt;
    std::vector<std::string> _faults;
    int _shown = 0;
    int _onDead = 0;
    int _astray = 0;  // frames in a row
};

class TargetMarker : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(TargetMarker, StandsOnAnEnemyAndLeavesADeadOneByTheNextSearch) {
    engine::Random::SetSeed(GetParam());
    TestWorld world{WorldData::Shipped};
    world.Load();
    world.Tick();
    world.PressPanel();
    MarkerWatch watch{world};
    const double end = world.Engine().GetClock().GameTime() + 70.0;
    while (world.Engine().GetClock().GameTime() < end) {
        world.Tick();
        watch.Look();
    }
    EXPECT_GE(watch.Deaths(), 5);
    EXPECT_GT(watch.FramesShown(), 600);
    EXPECT_GT(watch.FramesOnDead(), 0);  // a dead target keeps its lock until the search
    EXPECT_TRUE(watch.Faults().empty()) << ::testing::PrintToString(watch.Faults());
}

INSTANTIATE_TEST_SUITE_P(Seeds, TargetMarker, ::testing::Values(1u, 7u));

}  // namespace
