/*
 * Exercises an object pool keyed by an enum: filling, growing, handing out and taking back
 * instances, the hooks it calls, timed despawns and the errors it raises. The PoolTest fixture
 * owns a running engine and templates that build Probe objects, and the probes note their
 * callbacks in a shared Journal that the tests compare with expected lists. A test fills the
 * settings, constructs the pool, calls Initialize and then finds the instances as children of
 * containers named after the pooled class and the key. Timers advance through engine ticks, which
 * RunFor counts out.
 */
#include "Utilities/Pool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Data/BulletType.h"
#include "Data/EnemyType.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

// Unlisted never goes into any settings; it is the key for lookups that have to fail.
enum class TestKey : std::int32_t { First = 0, Second = 1, Unlisted = 2 };

std::string_view EnumName(TestKey value) {
    switch (value) {
        case TestKey::First: return "First";
        case TestKey::Second: return "Second";
        case TestKey::Unlisted: return "Unlisted";
    }
    // Reached by a value without an enumerator, such as the 7 cast in the container-name test. The
    // text is then empty, and that test expects the container to show the number instead.
    return {};
}

// An aggregate with a base class, so the tests write ProbeData{{}, 7}: the empty braces stand for
// the base and 7 goes to Value.
struct ProbeData : IPoolableInitializationData {
    int Value = 0;
};
// Data that Probe has no hook for, used to reach the pool's mismatch path with an otherwise valid
// spawn.
struct OtherData : IPoolableInitializationData {};

// What the probes report, shared by all instances of a test.
struct Journal {
    std::vector<std::string> Calls;  // "<hook> <own active flag>"
    std::vector<int> Despawned;      // instance ids, in the order of their OnDespawned
};

// Has none of the pooling interfaces, so a pool typed on it can find the hooks only by asking the
// instance.
class ProbeBase : public engine::Component {};

// A pooled component with every hook; it notes each callback with its object's own active flag.
class Probe : public ProbeBase, public IInitializablePoolableOf<ProbeData> {
public:
    Probe(Journal& journal, int id) : Id(id), _journal(journal) {}

    const int Id;
    int Created = 0;
    int DespawnedCount = 0;
    // Grows just when the data hook runs. An empty list after a spawn therefore means that the
    // hook was not called, and the values show which data arrived.
    std::vector<int> SpawnedWith;

    void OnCreated() override {
        ++Created;
        Note("OnCreated");
    }
    void OnDespawned() override {
        ++DespawnedCount;
        _journal.Despawned.push_back(Id);
        Note("OnDespawned");
    }
    void OnSpawned(ProbeData data) override {
        SpawnedWith.push_back(data.Value);
        Note("OnSpawned");
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }

private:
    // The flag is read at the moment of the call, so the text shows whether the pool switched the
    // object before or after calling the hook. "OnDespawned inactive" means that it was already
    // put away.
    void Note(std::string_view hook) {
        _journal.Calls.push_back(std::string{hook} + (GetGameObject().ActiveSelf() ? " active" : " inactive"));
    }

    Journal& _journal;
};

// A pooled component without hooks.
class Plain : public engine::Component {};

struct Outer {
    class Inner : public engine::Component {};
};

// Adds nothing but a constructor that forwards the settings, so the tests observe the behaviour
// inherited from Pool.
template <typename TObject, typename TEnum>
class TestPool : public Pool<TObject, TEnum> {
public:
    explicit TestPool(const typename Pool<TObject, TEnum>::PoolSettings& poolSettings)
        : Pool<TObject, TEnum>(poolSettings) {}
};

using ProbePool = TestPool<Probe, TestKey>;

class PoolTest : public ::testing::Test {
protected:
    // The scene is loaded and ticked once before any pool exists, so pooled objects are created in
    // a running scene, and Awake and OnEnable already run during Initialize.
    void SetUp() override {
        engine.GetScene().Load();
        engine.Tick(DT);
    }

    // Builds a probe with a child part, placed away from its parent, as authored templates are.
    engine::Template ProbeTemplate() {
        // The recipe captures the fixture and takes nextId at each call, so ids rise in the order
        // of making. It must not be used after the fixture is gone.
        return {"Probe", [this](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                    engine::GameObject& root = scene.CreateGameObject("Probe", parent);
                    root.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
                    root.AddComponent<Probe>(journal, nextId++);
                    scene.CreateGameObject("Part", &root.GetTransform());
                    return root;
                }};
    }

    template <typename T>
    static engine::Template TemplateOf(std::string name) {
        // The name is captured by copy because the recipe runs later, when the parameter no longer
        // exists.
        return {name, [name](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                    engine::GameObject& root = scene.CreateGameObject(name, parent);
                    root.AddComponent<T>();
                    return root;
                }};
    }

    void RunFor(float seconds) {
        // Rounds up to whole frames after taking off a thousandth of a frame. Float division can
        // put 0.5 / DT slightly above 30, and a bare ceil would then run 31 frames. So 0.45 gives
        // 27 frames and 0.1 gives 6.
        const int frames = static_cast<int>(std::ceil(seconds / DT - 1e-3f));
        for (int i = 0; i < frames; ++i) engine.Tick(DT);
    }

    engine::Transform& Container(const std::string& name) {
        engine::GameObject* container = engine.GetScene().Find(name);
        // An unknown name throws with that name in the message, which is easier to trace than a
        // null pointer used by the caller.
        if (!container) throw std::runtime_error("no container " + name);
        return container->GetTransform();
    }

    // The probes under a container, in the order they were made.
    std::vector<Probe*> Instances(const std::string& containerName) {
        std::vector<Probe*> probes;
        for (engine::Transform* child : Container(containerName).Children())
            probes.push_back(child->GetGameObject().GetComponent<Probe>());
        return probes;
    }

    // Idle means that the object's own active flag is off. Every child of the container must carry
    // a Probe, since the pointers from Instances are used unchecked.
    int IdleCount(const std::string& containerName) {
        int idle = 0;
        for (Probe* probe : Instances(containerName)) idle += probe->GetGameObject().ActiveSelf() ? 0 : 1;
        return idle;
    }

    Journal journal;  // outlives the engine, whose end still disables the probes
    engine::Engine engine;
    int nextId = 0;
    engine::Template probeTemplate = ProbeTemplate();
    // The entries hold pointers to templates, so a template named here must live as long as the
    // pool that builds from it.
    PoolSettingsOf<TestKey> settings;
};

TEST_F(PoolTest, FillOnInitMakesOneStepAndAnEmptyStackGrowsByAnother) {
    settings.Properties = {{TestKey::First, {&probeTemplate, true, 3}}};
    ProbePool pool{settings};
    pool.Initialize();

    std::vector<Probe*> made = Instances("Pool_Probe_First");
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(IdleCount("Pool_Probe_First"), 3);
    for (Probe* probe : made) {
        // Each instance gets OnCreated once when it is made, before any spawn. The local position
        // must still be the template's own {1, 2, 3} under the container.
        EXPECT_EQ(probe->Created, 1);
        EXPECT_EQ(probe->GetTransform().LocalPosition(), engine::Vector3(1.0f, 2.0f, 3.0f));
    }

    // The idle instances come out in reverse order of making.
    EXPECT_EQ(pool.Spawn(TestKey::First), made[2]);
    EXPECT_EQ(pool.Spawn(TestKey::First), made[1]);
    EXPECT_EQ(pool.Spawn(TestKey::First), made[0]);

    // The stack is empty now, so the pool makes three more, made[3] to made[5]. The last one is
    // handed out at once, which leaves two idle.
    Probe* fourth = pool.Spawn(TestKey::First);
    made = Instances("Pool_Probe_First");
    ASSERT_EQ(made.size(), 6u);
    EXPECT_EQ(fourth, made[5]);
    EXPECT_TRUE(fourth->GetGameObject().ActiveSelf());
    EXPECT_EQ(IdleCount("Pool_Probe_First"), 2);
}

TEST_F(PoolTest, WithoutFillOnInitTheContainerStartsEmptyAndTheFirstSpawnGrows) {
    settings.Properties = {{TestKey::First, {&probeTemplate, false, 2}}};
    ProbePool pool{settings};
    pool.Initialize();
    EXPECT_EQ(Container("Pool_Probe_First").ChildCount(), 0);
    // An empty journal shows that no probe was built, not even one that was put away, since Awake
    // would have left an entry.
    EXPECT_TRUE(journal.Calls.empty());

    Probe* spawned = pool.Spawn(TestKey::First);
    const std::vector<Probe*> made = Instances("Pool_Probe_First");
    ASSERT_EQ(made.size(), 2u);
    // The spawn makes a whole step of two and takes the one made last, so made[0] stays idle.
    EXPECT_EQ(spawned, made[1]);
    EXPECT_EQ(IdleCount("Pool_Probe_First"), 1);
}

TEST_F(PoolTest, TheInstanceDespawnedLastIsHandedOutFirst) {
    settings.Properties = {{TestKey::First, {&probeTemplate, true, 2}}};
    ProbePool pool{settings};
    pool.Initialize();
    Probe* a = pool.Spawn(TestKey::First);
    Probe* b = pool.Spawn(TestKey::First);

    pool.Despawn(a, TestKey::First);
    EXPECT_EQ(pool.Spawn(TestKey::First), a);

    // b goes onto the stack first and a on top of it, so the spawns return a and then b. The child
    // count of 2 shows that nothing new was made.
    pool.Despawn(b, TestKey::First);
    pool.Despawn(a, TestKey::First);
    EXPECT_EQ(pool.Spawn(TestKey::First), a);
    EXPECT_EQ(pool.Spawn(TestKey::First), b);
    EXPECT_EQ(Container("Pool_Probe_First").ChildCount(), 2);
}

TEST_F(PoolTest, DespawningAnIdleInstanceChangesNothing) {
    settings.Properties = {{TestKey::First, {&probeTemplate, true, 1}}};
    ProbePool pool{settings};
    pool.Initialize();
    Probe* probe = pool.Spawn(TestKey::First);

    pool.Despawn(probe, TestKey::First);
    // The instance is already inactive, so this call neither runs the hook nor pushes it again. A
    // second entry on the stack would hand the same probe to two callers.
    pool.Despawn(probe, TestKey::First);
    EXPECT_EQ(probe->DespawnedCount, 1);

    // Pushed once: the second spawn has to grow.
    EXPECT_EQ(pool.Spawn(TestKey::First), probe);
    EXPECT_NE(pool.Spawn(TestKey::First), probe);
    EXPECT_EQ(Container("Pool_Probe_First").ChildCount(), 2);
}

TEST_F(PoolTest, HooksRunAfterDeactivationAndTheSpawnHookWhileActive) {
    settings.Properties = {{TestKey::First, {&probeTemplate, true, 1}}};
    ProbePool pool{settings};
    pool.Initialize();
    // The template builds the object active, so OnEnable and OnDisable each run once before
    // OnCreated. A pooled component must not take that first OnEnable for a spawn.
    EXPECT_EQ(journal.Calls, (std::vector<std::string>{"Awake active", "OnEnable active", "OnDisable inactive",
                                                       "OnCreated inactive"}));

    journal.Calls.clear();
    Probe* probe = pool.Spawn(TestKey::First, ProbeData{{}, 7});
    // Activation comes before the data hook, so whatever OnEnable resets is done before OnSpawned
    // applies its data.
    EXPECT_EQ(journal.Calls, (std::vector<std::string>{"OnEnable active", "OnSpawned active"}));
    EXPECT_EQ(probe->SpawnedWith, std::vector<int>{7});

    journal.Calls.clear();
    pool.Despawn(probe, TestKey::First);
    EXPECT_EQ(journal.Calls, (std::vector<std::string>{"OnDisable inactive", "OnDespawned inactive"}));

    journal.Calls.clear();
    pool.Spawn(TestKey::First);  // a spawn without data calls no hook
    EXPECT_EQ(journal.Calls, std::vector<std::string>{"OnEnable active"});
}

TEST_F(PoolTest, HooksFollowTheInstanceRatherThanThePooledType) {
    PoolSettingsOf<TestKey> baseSettings;
    baseSettings.Properties = {{TestKey::First, {&probeTemplate, true, 1}}};
    // The container's name comes from the pooled type, ProbeBase, while the hooks come from the
    // Probe that the template really adds. Spawn returns a ProbeBase pointer, hence the cast.
    TestPool<ProbeBase, TestKey> pool{baseSettings};
    pool.Initialize();
    auto* probe = dynamic_cast<Probe*>(pool.Spawn(TestKey::First, ProbeData{{}, 3}));
    ASSERT_NE(probe, nullptr);
    pool.Despawn(probe, TestKey::First);
    EXPECT_EQ(probe->Created, 1);
    EXPECT_EQ(probe->SpawnedWith, std::vector<int>{3});
    EXPECT_EQ(probe->DespawnedCount, 1);
    EXPECT_EQ(Container("Pool_ProbeBase_First").ChildCount(), 1);
}

TEST_F(PoolTest, SpawningWithDataTheInstanceHasNoHookForLogsOneLineAndHandsItOut) {
    engine::LogCapture log;
    settings.Properties = {{TestKey::First, {&probeTemplate, true, 1}}};
    ProbePool probes{settings};
    probes.Initialize();
    // Probe has a spawn hook for ProbeData but not for OtherData. The pool logs an error, skips
    // the hook and still returns the instance active, so the caller gets a usable pointer.
    Probe* probe = probes.Spawn(TestKey::First, OtherData{});
    EXPECT_TRUE(probe->GetGameObject().ActiveSelf());
    EXPECT_TRUE(probe->SpawnedWith.empty());

    const engine::Template plainTemplate = TemplateOf<Plain>("Plain");
    PoolSettingsOf<TestKey> plainSettings;
    plainSettings.Properties = {{TestKey::First, {&plainTemplate, true, 1}}};
    TestPool<Plain, TestKey> plains{plainSettings};
    plains.Initialize();
    Plain* plain = plains.Spawn(TestKey::First, ProbeData{});
    EXPECT_TRUE(plain->GetGameObject().ActiveSelf());

    EXPECT_EQ(log.Lines(engine::LogLevel::Error), (std::vector<std::string>{"Probe is not IInitializablePoolable`1!",
                                                                            "Plain is not IInitializablePoolable`1!"}));
    // Counts lines of every level, so the two errors must be the whole output.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(PoolTest, ASpawnWithoutTheHookStillStartsItsTimedDespawn) {
    engine::LogCapture log;
    const engine::Template plainTemplate = TemplateOf<Plain>("Plain");
    PoolSettingsOf<TestKey> plainSettings;
    plainSettings.Properties = {{TestKey::First, {&plainTemplate, true, 1}}};
    TestPool<Plain, TestKey> pool{plainSettings};
    pool.Initialize();
    engine::CancellationTokenSource source;
    // The hook mismatch must not cut the spawn short before its timer starts, or the instance
    // would stay out. The delay is 30 frames, and RunFor(0.6f) runs 36.
    Plain* plain = pool.Spawn(TestKey::First, ProbeData{}, 0.5f, source);
    EXPECT_EQ(log.Lines(engine::LogLevel::Error), std::vector<std::string>{"Plain is not IInitializablePoolable`1!"});
    RunFor(0.6f);
    EXPECT_FALSE(plain->GetGameObject().ActiveSelf());
}

// Chooses both the Spawn overload to call and whether a source takes part. The cancelled kinds use
// the same overloads as their plain partners.
enum class TimedSpawn { NoSource, Source, SourceCancelled, DataAndSource, DataAndSourceCancelled };

struct TimedCase {
    const char* Name;
    TimedSpawn Kind;
    // Also steers the test: when false, the test cancels the source before the delay ends. It must
    // therefore be true for NoSource, which has no timer to cancel that way.
    bool Despawns;
};

// Printed by name, so the test names stay the same from one discovery to the next.
void PrintTo(const TimedCase& c, std::ostream* out) { *out << c.Name; }

// WithParamInterface adds just the parameter. TestWithParam would bring a second ::testing::Test
// base next to the one from PoolTest.
class PoolTimedDespawnTest : public PoolTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(PoolTimedDespawnTest, DespawnsOnceWhenTheDelayRunsOutUnlessCancelled) {
    const TimedCase& c = GetParam();
    engine::LogCapture log;
    settings.Properties = {{TestKey::First, {&probeTemplate, true, 1}}};
    ProbePool pool{settings};
    pool.Initialize();

    engine::CancellationTokenSource source;
    // Spawn replaces the source passed to it. This copy keeps the earlier one, so the check after
    // the switch can tell that the argument now holds another.
    const engine::CancellationTokenSource before = source;
    Probe* probe = nullptr;
    switch (c.Kind) {
        case TimedSpawn::NoSource: probe = pool.Spawn(TestKey::First, 0.5f); break;
        case TimedSpawn::Source:
        case TimedSpawn::SourceCancelled: probe = pool.Spawn(TestKey::First, 0.5f, source); break;
        case TimedSpawn::DataAndSource:
        case TimedSpawn::DataAndSourceCancelled:
            probe = pool.Spawn(TestKey::First, ProbeData{{}, 1}, 0.5f, source);
            break;
    }
    if (c.Kind != TimedSpawn::NoSource) {
        EXPECT_FALSE(source == before) << "a new source is handed out";
    }

    // 27 of the 30 frames pass, so the probe is still out and a cancel comes in time. The next 6
    // frames cross the delay, and one more second shows that the despawn does not repeat.
    RunFor(0.45f);
    EXPECT_TRUE(probe->GetGameObject().ActiveSelf());
    // Cancels the source that Spawn wrote into the argument, so a caller who wants to stop the
    // timer has to keep that one.
    if (!c.Despawns) source.Cancel();

    RunFor(0.1f);
    EXPECT_EQ(probe->GetGameObject().ActiveSelf(), !c.Despawns);
    RunFor(1.0f);
    EXPECT_EQ(probe->DespawnedCount, c.Despawns ? 1 : 0);
    // Neither a finished timer nor a cancelled one may log anything.
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    PoolSpawns, PoolTimedDespawnTest,
    ::testing::Values(TimedCase{"NoSource", TimedSpawn::NoSource, true}, TimedCase{"Source", TimedSpawn::Source, true},
                      TimedCase{"SourceCancelled", TimedSpawn::SourceCancelled, false},
                      TimedCase{"DataAndSource", TimedSpawn::DataAndSource, true},
                      TimedCase{"DataAndSourceCancelled", TimedSpawn::DataAndSourceCancelled, false}),
    [](const auto& info) { return std::string{info.param.Name}; });

TEST_F(PoolTest, ANegativeDelayIsAnErrorOfTheTimedDespawnOnly) {
    engine::LogCapture log;
    settings.Properties = {{TestKey::First, {&probeTemplate, true, 1}}};
    ProbePool pool{settings};
    pool.Initialize();
    Probe* probe = nullptr;
    // The caller gets the active instance and no exception; the error of the timed part appears in
    // the log alone, as one line. Nothing is ticked here, so the line is written during the spawn.
    EXPECT_NO_THROW(probe = pool.Spawn(TestKey::First, -1.0f));
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->GetGameObject().ActiveSelf());
    EXPECT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
}

TEST_F(PoolTest, DespawnAllReturnsHandedOutInstancesInOrderAndLateTimersChangeNothing) {
    settings.Properties = {{TestKey::Second, {&probeTemplate, true, 2}}, {TestKey::First, {&probeTemplate, true, 3}}};
    ProbePool pool{settings};
    pool.Initialize();
    const std::vector<Probe*> second = Instances("Pool_Probe_Second");
    const std::vector<Probe*> first = Instances("Pool_Probe_First");

    // Idle instances come out last made first, so this takes first[2] with a timer and the next
    // line takes first[1] without one. The two spawns below take second[1] and then second[0].
    pool.Spawn(TestKey::First, 0.5f);
    pool.Spawn(TestKey::First);
    pool.Spawn(TestKey::Second, 0.5f);
    pool.Spawn(TestKey::Second, 0.5f);
    pool.Despawn(first[1], TestKey::First);  // already idle when DespawnAll runs
    RunFor(0.25f);

    // Drops the entry of first[1], which was despawned by hand, so that the list holds just what
    // DespawnAll returns.
    journal.Despawned.clear();
    pool.DespawnAll();
    // The order follows the settings, Second before First, and then the order of making. It is not
    // the order of spawning, in which first[2] came first and second[1] came before second[0].
    EXPECT_EQ(journal.Despawned, (std::vector<int>{second[0]->Id, second[1]->Id, first[2]->Id}));
    EXPECT_EQ(IdleCount("Pool_Probe_Second"), 2);
    EXPECT_EQ(IdleCount("Pool_Probe_First"), 3);

    // The timers had run 15 of their 30 frames and now expire on idle instances. The count must
    // stay at 3, so a late timer neither calls the hook nor pushes again.
    RunFor(1.0f);
    EXPECT_EQ(journal.Despawned.size(), 3u);
    // Each instance lies on its stack once: as many spawns as instances make nothing new.
    for (int i = 0; i < 3; ++i) pool.Spawn(TestKey::First);
    for (int i = 0; i < 2; ++i) pool.Spawn(TestKey::Second);
    EXPECT_EQ(Container("Pool_Probe_First").ChildCount(), 3);
    EXPECT_EQ(Container("Pool_Probe_Second").ChildCount(), 2);
}

// Stand-ins named like the game's pooled classes.
namespace stand_in {
class Bullet : public engine::Component {};
class Enemy : public engine::Component {};
}  // namespace stand_in

class PoolContainerNameTest : public PoolTest {
protected:
    // The names of the containers that a pool of TPool over these keys makes, in order.
    template <typename TPool, typename TObject, typename TEnum>
    std::vector<std::string> ContainerNames(std::vector<TEnum> keys) {
        const engine::Template recipe = TemplateOf<TObject>("Instance");
        PoolSettingsOf<TEnum> keySettings;
        // Filling is off, so Initialize makes the containers but never runs the recipe, which
        // lives only as long as this call.
        for (TEnum key : keys) keySettings.Properties.push_back({key, {&recipe, false, 1}});
        // Containers stay in the scene after their pool is destroyed, and one test calls this
        // several times. Counting the roots first limits the result to those added by this pool.
        const std::size_t before = engine.GetScene().RootObjects().size();
        TPool pool{keySettings};
        pool.Initialize();
        std::vector<std::string> names;
        const std::vector<engine::GameObject*> roots = engine.GetScene().RootObjects();
        for (std::size_t i = before; i < roots.size(); ++i) names.push_back(roots[i]->Name());
        return names;
    }
};

TEST_F(PoolContainerNameTest, NamesEachContainerAfterThePooledClassAndTheKey) {
    using stand_in::Bullet;
    using stand_in::Enemy;
    using Names = std::vector<std::string>;
    // The outer parentheses keep the commas between template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ(
        (ContainerNames<TestPool<Bullet, BulletType>, Bullet>(std::vector{BulletType::Default, BulletType::Shotgun})),
        (Names{"Pool_Bullet_Default", "Pool_Bullet_Shotgun"}));
    EXPECT_EQ((ContainerNames<TestPool<Enemy, EnemyType>, Enemy>(
                  std::vector{EnemyType::Normal, EnemyType::Elite, EnemyType::Boss})),
              (Names{"Pool_Enemy_Normal", "Pool_Enemy_Elite", "Pool_Enemy_Boss"}));
    EXPECT_EQ((ContainerNames<TestPool<Enemy, EnemyType>, Enemy>(std::vector{EnemyType::Boss})),
              (Names{"Pool_Enemy_Boss"}));
    // With the enum as its one argument the pool hands out transforms, so Transform takes the
    // place of the class name whatever component the template adds.
    EXPECT_EQ((ContainerNames<Pool<ParticleType>, Plain>(
                  std::vector{ParticleType::Blood_Enemy, ParticleType::Blood_Player, ParticleType::Blood_Explosion})),
              (Names{"Pool_Transform_Blood_Enemy", "Pool_Transform_Blood_Player", "Pool_Transform_Blood_Explosion"}));
    // Nested classes show their own name; a value without an enumerator shows its number.
    EXPECT_EQ((ContainerNames<TestPool<Outer::Inner, TestKey>, Outer::Inner>(
                  std::vector{TestKey::First, static_cast<TestKey>(7)})),
              (Names{"Pool_Inner_First", "Pool_Inner_7"}));
}

// The member has to be looked up through a template parameter. Asked of a concrete type directly,
// an absent DespawnAll would be a compile error instead of false.
template <typename TPool>
concept HasDespawnAll = requires(TPool& pool) { pool.DespawnAll(); };

TEST_F(PoolTest, AnEffectPoolHandsOutTheTransformOfEachInstance) {
    const engine::Template effect = TemplateOf<Plain>("Effect");
    PoolSettingsOf<ParticleType> effects;
    effects.Properties = {{ParticleType::Blood_Explosion, {&effect, true, 1}}};
    Pool<ParticleType> pool{effects};
    pool.Initialize();
    engine::Transform* spawned = pool.Spawn(ParticleType::Blood_Explosion, 1.0f);
    ASSERT_NE(spawned->GetGameObject().GetComponent<Plain>(), nullptr);
    EXPECT_EQ(spawned->Parent(), &Container("Pool_Transform_Blood_Explosion"));
    EXPECT_TRUE(spawned->GetGameObject().ActiveSelf());
    // The delay is 60 frames and this runs 66. The effect is then idle again, and the spawn below
    // must return the same transform instead of growing.
    RunFor(1.1f);
    EXPECT_FALSE(spawned->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.Spawn(ParticleType::Blood_Explosion), spawned);
    // A search by type would take the containers for instances.
    static_assert(!HasDespawnAll<Pool<ParticleType>>);
    static_assert(HasDespawnAll<ProbePool>);
}

// Authoring and call errors leave the pool as exceptions.
TEST_F(PoolTest, AKeyTheSettingsDoNotListFailsAfterDespawnHasDeactivated) {
    settings.Properties = {{TestKey::First, {&probeTemplate, true, 1}}};
    ProbePool pool{settings};
    pool.Initialize();
    EXPECT_THROW(pool.Spawn(TestKey::Unlisted), std::out_of_range);
    EXPECT_THROW(pool.Spawn(TestKey::Unlisted, ProbeData{}), std::out_of_range);

    Probe* probe = pool.Spawn(TestKey::First);
    // Despawn switches the object off before it looks up the key. A caller that catches the
    // exception is left with an inactive probe whose OnDespawned did not run.
    EXPECT_THROW(pool.Despawn(probe, TestKey::Unlisted), std::out_of_range);
    EXPECT_FALSE(probe->GetGameObject().ActiveSelf());
    EXPECT_EQ(probe->DespawnedCount, 0);
}

TEST_F(PoolTest, AnExpansionSizeBelowOneMakesNothingAndFailsTheSpawn) {
    // Initialize accepts a step of 0 and makes nothing. The spawn finds the stack empty, grows by
    // nothing and fails because it is still empty.
    settings.Properties = {{TestKey::First, {&probeTemplate, true, 0}}};
    ProbePool pool{settings};
    pool.Initialize();
    // Written as a try block because the message is checked too: it has to name the container,
    // which tells which entry of the settings is at fault. FAIL covers the case where nothing is
    // thrown.
    try {
        pool.Spawn(TestKey::First);
        FAIL() << "nothing thrown";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string{e.what()}.find("Stack empty"), std::string::npos) << e.what();
        EXPECT_NE(std::string{e.what()}.find("Pool_Probe_First"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Container("Pool_Probe_First").ChildCount(), 0);
}

TEST_F(PoolTest, ASecondInitializeFailsAtTheFirstKeyAfterMakingItsContainer) {
    settings.Properties = {{TestKey::First, {&probeTemplate, true, 2}}, {TestKey::Second, {&probeTemplate, true, 1}}};
    ProbePool pool{settings};
    pool.Initialize();
    // The container for First is made before its key is found to be taken, which leaves a second
    // one of that name in the scene. The exception ends the call there, so Second keeps a single
    // container.
    EXPECT_THROW(pool.Initialize(), std::invalid_argument);

    int firstContainers = 0;
    int secondContainers = 0;
    for (engine::GameObject* root : engine.GetScene().RootObjects()) {
        firstContainers += root->Name() == "Pool_Probe_First" ? 1 : 0;
        secondContainers += root->Name() == "Pool_Probe_Second" ? 1 : 0;
    }
    EXPECT_EQ(firstContainers, 2);
    EXPECT_EQ(secondContainers, 1);
    // The pool still serves from its first containers.
    EXPECT_EQ(pool.Spawn(TestKey::First)->GetTransform().Parent(), &Container("Pool_Probe_First"));
}

TEST_F(PoolTest, AMissingPrefabFailsInitialize) {
    // With filling on, a null template is reported by Initialize and does not wait for the first
    // spawn.
    settings.Properties = {{TestKey::First, {nullptr, true, 1}}};
    ProbePool pool{settings};
    EXPECT_THROW(pool.Initialize(), std::invalid_argument);
}

}  // namespace
