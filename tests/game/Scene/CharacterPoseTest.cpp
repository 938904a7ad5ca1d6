#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/presentation/ShapeRenderer.h"
#include "support/TestWorld.h"

namespace {

float Height(const engine::GameObject& object) {
    return object.GetComponent<engine::ShapeRenderer>()->Placement()[3].y;
}

// The player of the shipped scene falls at its death, its weapon with it, and stands again
// when the next level begins.
TEST(CharacterPose, ThePlayerLiesDownAtItsDeathAndStandsUpAtTheNextLevel) {
    TestWorld world{WorldData::Shipped};
    world.Load();
    world.Tick();
    world.PressPanel();
    world.RunFor(1.0f);
    PlayerSystem& player = *ServiceLocator::Resolve<PlayerSystem>();
    const engine::GameObject& root = player.GetGameObject();
    const auto state = [&] { return root.GetComponent<engine::Animator>()->CurrentStateInfo().State->Name; };
    const engine::GameObject& weapon = *world.Scene().Find("Weapon");
    const float standing = Height(root);
    const float held = Height(weapon);
    EXPECT_EQ(state(), "Locomotion");

    player.TakeDamage(1000000, engine::Vectors::Forward);
    EXPECT_EQ(state(), "Death");
    world.RunFor(0.95f);  // the clip's end, before the Dead panel
    EXPECT_LT(Height(root), 0.5f * standing);
    EXPECT_LT(Height(weapon), 0.5f * held);

    ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanel() != nullptr; }, 5.0f));
    world.PressPanel();
    ASSERT_TRUE(world.RunUntil([&] { return player.IsAlive(); }, 5.0f));
    EXPECT_EQ(state(), "Locomotion");
    EXPECT_FLOAT_EQ(Height(root), standing);
    EXPECT_FLOAT_EQ(Height(weapon), held);
}

// Every enemy that dies in a fight on the shipped scene lies down by the end of its death's
// clip and stays down until the pool takes it back.
class DeathWatch {
public:
    DeathWatch() { Events::Enemies::OnEnemyDead.Subscribe<&DeathWatch::OnEnemyDead>(this); }
    ~DeathWatch() { Events::Enemies::OnEnemyDead.Unsubscribe<&DeathWatch::OnEnemyDead>(this); }
    DeathWatch(const DeathWatch&) = delete;
    DeathWatch& operator=(const DeathWatch&) = delete;

    void Look(double now) {
        // A return ends the watch, and so does a new life begun in the same frame.
        std::erase_if(_dying, [this](const Dying& dying) {
            const bool over = !dying.Body->GetGameObject().ActiveSelf() || dying.Body->IsAlive();
            if (over && !dying.Down) ++_cutShort;
            return over;
        });
        for (Dying& dying : _dying) Look(dying, now);
    }

    int Deaths() const { return _deaths; }
    int SeenDown() const { return _seenDown; }
    // Returned before the end of its clip, as only the level's end returns an enemy.
    int CutShort() const { return _cutShort; }
    int Falling() const { return static_cast<int>(std::ranges::count(_dying, false, &Dying::Down)); }
    const std::vector<std::string>& Faults() const { return _faults; }

private:
    struct Dying {
        const Enemy* Body;
        bool Down = false;
    };

    void OnEnemyDead(Enemy* enemy) {
        ++_deaths;
        _dying.push_back({enemy});
    }

    void Look(Dying& dying, double now) {
        const engine::Animator& animator = *dying.Body->GetComponent<engine::Animator>();
        const engine::AnimatorStateInfo info = animator.CurrentStateInfo();
        if (info.State->Name != "Death") return Fault(now, "left its death for " + info.State->Name);
        const float radius = dying.Body->GetComponent<engine::ShapeRenderer>()->Size().x / 2.0f;
        const bool lying = Height(dying.Body->GetGameObject()) < radius + 1e-3f;
        if (dying.Down && !lying) return Fault(now, "stood up again");
        if (info.NormalizedTime < 1.0f) return;
        if (!lying) return Fault(now, "stands at the end of its death's clip");
        if (!dying.Down) ++_seenDown;
        dying.Down = true;
    }

    void Fault(double now, const std::string& what) {
        if (_faults.size() < 10) _faults.push_back(std::to_string(now) + " s: a dead enemy " + what);
    }

    std::vector<Dying> _dying;
    std::vector<std::string> _faults;
    int _deaths = 0;
    int _seenDown = 0;
    int _cutShort = 0;
};

class EnemyDeaths : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(EnemyDeaths, EveryDeadEnemyLiesDownByItsClipsEndAndStaysDownUntilItsReturn) {
    engine::Random::SetSeed(GetParam());
    TestWorld world{WorldData::Shipped};
    world.Load();
    world.Tick();
    world.PressPanel();
    DeathWatch watch;
    const double end = world.Engine().GetClock().GameTime() + 60.0;
    while (world.Engine().GetClock().GameTime() < end) {
        world.Tick();
        watch.Look(world.Engine().GetClock().GameTime());
    }
    ASSERT_EQ(world.OpenPanel(), nullptr);  // the level plays on, so no return came early
    EXPECT_GE(watch.SeenDown(), 10);
    EXPECT_EQ(watch.CutShort(), 0);
    EXPECT_EQ(watch.SeenDown() + watch.Falling(), watch.Deaths());
    EXPECT_TRUE(watch.Faults().empty()) << ::testing::PrintToString(watch.Faults());
}

INSTANTIATE_TEST_SUITE_P(Seeds, EnemyDeaths, ::testing::Values(1u, 7u, 23u));

}  // namespace
