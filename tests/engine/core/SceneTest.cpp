/*
 * Checks which component callbacks a scene runs, in what order and in which frame. Probes write
 * each callback into one shared journal as "tag.callback", and the tests clear it between steps so
 * that a comparison covers just the latest step. Objects are assembled first, Load wakes them, and
 * ticks then bring Start and Update. Hooks on the probes let a test change the scene or throw from
 * within a callback. Further tests cover lookup, templates, calls by name and world transforms.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// Writes every callback it receives into a shared journal.
class Probe : public Component {
public:
    Probe(std::vector<std::string>& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    // Optional hooks. Each runs after its callback has been noted, so the journal already holds
    // that entry when a hook looks at it or throws.
    std::function<void()> OnAwake;
    std::function<void()> OnUpdate;
    std::function<void()> OnStart;

protected:
    void Awake() override {
        Note("Awake");
        if (OnAwake) OnAwake();
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (OnStart) OnStart();
    }
    void Update() override {
        Note("Update");
        if (OnUpdate) OnUpdate();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* what) { _journal.push_back(_tag + "." + what); }
    std::vector<std::string>& _journal;
    std::string _tag;
};

class SceneTest : public ::testing::Test {
protected:
    Probe& AddProbe(GameObject& object, const std::string& tag) { return object.AddComponent<Probe>(journal, tag); }
    void Tick() { engine.Tick(1.0f / 60.0f); }

    std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    Scene& scene = engine.GetScene();
};

using Journal = std::vector<std::string>;

TEST_F(SceneTest, AssemblyRunsNothingAndLoadGoesObjectByObject) {
    GameObject& a = scene.CreateGameObject("A");
    AddProbe(a, "a1");
    AddProbe(a, "a2");
    GameObject& b = scene.CreateGameObject("B");
    AddProbe(b, "b");
    EXPECT_TRUE(journal.empty());

    scene.Load();
    // Awake and OnEnable come as a pair for each component before the next one is touched. Start
    // is held back until the first tick, where all starts precede all updates.
    EXPECT_EQ(journal, (Journal{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake", "b.OnEnable"}));

    journal.clear();
    Tick();
    EXPECT_EQ(journal, (Journal{"a1.Start", "a2.Start", "b.Start", "a1.Update", "a2.Update", "b.Update"}));
}

TEST_F(SceneTest, FirstAwakeSeesEveryOtherComponentUncreated) {
    GameObject& root = scene.CreateGameObject("Root");
    Probe& first = AddProbe(root, "root");
    GameObject& other = scene.CreateGameObject("Other");
    AddProbe(other, "other");
    // A start value that no real count here can match, so a hook that did not run is told apart
    // from one that saw an empty journal.
    std::size_t seenAtFirstAwake = 99;
    first.OnAwake = [&] { seenAtFirstAwake = journal.size(); };
    scene.Load();
    // The one entry is "root.Awake" itself; nothing of the other object has run yet.
    EXPECT_EQ(seenAtFirstAwake, 1u);
    EXPECT_EQ(journal.back(), "other.OnEnable");
}

TEST_F(SceneTest, InactiveObjectsWaitForActivation) {
    GameObject& parent = scene.CreateGameObject("Parent");
    GameObject& child = scene.CreateGameObject("Child", &parent.GetTransform());
    AddProbe(parent, "parent");
    AddProbe(child, "child");
    parent.SetActive(false);
    scene.Load();
    EXPECT_TRUE(journal.empty());
    // The child's own flag is still on; it is inactive only through its parent.
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));

    journal.clear();
    parent.SetActive(false);
    EXPECT_EQ(journal, (Journal{"parent.OnDisable", "child.OnDisable"}));

    journal.clear();
    parent.SetActive(true);  // created once only
    EXPECT_EQ(journal, (Journal{"parent.OnEnable", "child.OnEnable"}));
}

// Reactivating a parent must respect the child's own flag. The parent carries no probe, so an
// empty journal means the child was left alone.
TEST_F(SceneTest, ChildDeactivatedOnItsOwnStaysOffUnderAnActiveParent) {
    GameObject& parent = scene.CreateGameObject("Parent");
    GameObject& child = scene.CreateGameObject("Child", &parent.GetTransform());
    AddProbe(child, "child");
    scene.Load();
    child.SetActive(false);
    parent.SetActive(false);
    journal.clear();
    parent.SetActive(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST_F(SceneTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    GameObject& object = scene.CreateGameObject("O");
    Probe& probe = AddProbe(object, "p");
    probe.SetEnabled(false);
    scene.Load();
    Tick();
    // Being disabled does not hold back Awake, only OnEnable, Start and Update.
    EXPECT_EQ(journal, (Journal{"p.Awake"}));

    journal.clear();
    probe.SetEnabled(true);
    Tick();
    EXPECT_EQ(journal, (Journal{"p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject& object = scene.CreateGameObject("O");
    Probe& probe = AddProbe(object, "p");
    scene.Load();
    Tick();
    bool added = false;
    probe.OnUpdate = [&] {
        // The hook runs in every frame; without this guard the second tick would add another
        // component.
        if (!added) {
            added = true;
            AddProbe(object, "late");
        }
    };
    journal.clear();
    Tick();
    // Adding to a live object runs Awake and OnEnable inside the call. Start waits for the next
    // frame, where it comes ahead of the older probe's Update.
    EXPECT_EQ(journal, (Journal{"p.Update", "late.Awake", "late.OnEnable"}));
    journal.clear();
    Tick();
    EXPECT_EQ(journal, (Journal{"late.Start", "p.Update", "late.Update"}));
}

// A component without an update of its own, between the probes.
class Still : public Component {};

TEST_F(SceneTest, UpdatesKeepCreationOrderAsComponentsComeAndGoDuringTheStep) {
    GameObject& object = scene.CreateGameObject("O");
    std::vector<Probe*> probes;
    for (const char* tag : {"a", "b", "c", "d", "e"}) {
        probes.push_back(&AddProbe(object, tag));
        object.AddComponent<Still>();
    }
    Probe &a = *probes[0], &b = *probes[1], &c = *probes[2], &d = *probes[3], &e = *probes[4];
    scene.Load();
    // Gets every Start out of the way, so that enabling a and e again later adds no Start entries
    // to the journal.
    Tick();
    a.SetEnabled(false);
    e.SetEnabled(false);
    Tick();  // a frame without them
    // Enabled after the one updating: updated in this frame; before it, from the next one.
    b.OnUpdate = [&] {
        e.SetEnabled(true);
        d.SetEnabled(false);
    };
    c.OnUpdate = [&] { a.SetEnabled(true); };
    journal.clear();
    Tick();
    // While b updates, e is switched on and d off, both still ahead, so e gets its turn and d
    // loses it. When c switches a on, the place of a has already passed, and it has to wait a
    // frame.
    EXPECT_EQ(journal, (Journal{"b.Update", "e.OnEnable", "d.OnDisable", "c.Update", "a.OnEnable", "e.Update"}));
    b.OnUpdate = nullptr;
    c.OnUpdate = nullptr;
    journal.clear();
    Tick();
    // Back on, a returns to its creation place at the front instead of joining at the end; d is
    // still disabled.
    EXPECT_EQ(journal, (Journal{"a.Update", "b.Update", "c.Update", "e.Update"}));
}

TEST_F(SceneTest, DestroyDisablesAtOnceAndFreesAtTheEndOfTheFrame) {
    GameObject& object = scene.CreateGameObject("O");
    GameObject& child = scene.CreateGameObject("Child", &object.GetTransform());
    Probe& probe = AddProbe(object, "p");
    AddProbe(child, "c");
    scene.Load();
    Tick();
    // Handles that test false as soon as their object is destroyed, although OnDestroy runs only
    // in the following tick.
    Ref<Probe> handle{&probe};
    Ref<GameObject> childHandle{&child};
    journal.clear();

    scene.Destroy(object);
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(scene.Find("O"), nullptr);

    journal.clear();
    Tick();
    // No Update appears: the destroyed objects are out of the frame before they are freed at its
    // end.
    EXPECT_EQ(journal, (Journal{"p.OnDestroy", "c.OnDestroy"}));
    EXPECT_TRUE(scene.Objects().empty());
}

TEST_F(SceneTest, InstantiateCreatesAtOnceUnderTheParent) {
    GameObject& container = scene.CreateGameObject("Container");
    container.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    scene.Load();
    std::size_t before = 0;
    // The builder may create and place objects, but their callbacks wait until it has returned the
    // root. The size noted at its start lets it check this from the inside.
    Template recipe{"Thing", [&](Scene& s, Transform* parent) -> GameObject& {
                        before = journal.size();
                        GameObject& root = s.CreateGameObject("Thing", parent);
                        root.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
                        AddProbe(root, "root");
                        GameObject& part = s.CreateGameObject("Part", &root.GetTransform());
                        AddProbe(part, "part");
                        EXPECT_EQ(journal.size(), before);  // nothing runs while the tree is built
                        return root;
                    }};
    GameObject& made = Instantiate(recipe, &container.GetTransform());
    EXPECT_EQ(journal, (Journal{"root.Awake", "root.OnEnable", "part.Awake", "part.OnEnable"}));
    EXPECT_EQ(made.GetTransform().Parent(), &container.GetTransform());
    // The local offset of 1 under a container at x = 10 gives 11, so the parent's placement counts
    // and the local values are kept.
    EXPECT_FLOAT_EQ(made.GetTransform().Position().x, 11.0f);
    EXPECT_EQ(Instantiate<Probe>(recipe, nullptr).GetGameObject().Name(), "Thing");
}

TEST_F(SceneTest, FindingComponents) {
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B", &a.GetTransform());
    GameObject& c = scene.CreateGameObject("C", &b.GetTransform());
    Probe& pa = AddProbe(a, "a");
    Probe& pb = AddProbe(b, "b");
    Probe& pc = AddProbe(c, "c");
    scene.Load();
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), &pa);
    EXPECT_EQ(a.GetComponentsInChildren<Probe>(), (std::vector<Probe*>{&pa, &pb, &pc}));
    b.SetActive(false);
    // Switching off B hides C as well, since activity is judged through the hierarchy. Passing
    // true brings the inactive ones back, in the same order.
    EXPECT_EQ(a.GetComponentsInChildren<Probe>(), (std::vector<Probe*>{&pa}));
    EXPECT_EQ(a.GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{&pa, &pb, &pc}));
    a.SetActive(false);
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
}

TEST_F(SceneTest, FailingCallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    GameObject& object = scene.CreateGameObject("O");
    Probe& bad = AddProbe(object, "bad");
    AddProbe(object, "good");
    // The exception must stop only this callback: it is logged, and the next component still gets
    // its update.
    bad.OnUpdate = [] { throw std::runtime_error("boom"); };
    scene.Load();
    Tick();
    EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{"boom"}));
    EXPECT_EQ(journal.back(), "good.Update");
}

TEST_F(SceneTest, PauseQuitAndTeardown) {
    GameObject& object = scene.CreateGameObject("O");
    AddProbe(object, "p");
    scene.Load();
    journal.clear();
    engine.Pause(true);
    engine.Pause(false);
    engine.Quit();
    scene.Unload();
    // No tick has run, so there is no Start, yet pause and quit still reach the component.
    // Unloading disables it before destroying it.
    EXPECT_EQ(journal, (Journal{"p.Pause(true)", "p.Pause(false)", "p.Quit", "p.OnDisable", "p.OnDestroy"}));
}

class Caller : public Component {
public:
    // Invoke finds methods by string, so a component has to register each name it wants to be
    // callable.
    Caller() { RegisterMethod("Ring", [this] { ++Rings; }); }
    int Rings = 0;
};

TEST_F(SceneTest, DelayedCallByName) {
    LogCapture log;
    GameObject& object = scene.CreateGameObject("Bell");
    Caller& caller = object.AddComponent<Caller>();
    scene.Load();
    caller.Invoke("Ring", 1.0f);
    caller.Invoke("Missing", 0.0f);
    // One second is 60 ticks, so the call must still be outstanding after 59. The unknown name is
    // due at once and leaves a single warning, with no exception reaching the test.
    for (int i = 0; i < 59; ++i) Tick();
    EXPECT_EQ(caller.Rings, 0);
    Tick();
    EXPECT_EQ(caller.Rings, 1);
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{"Trying to Invoke method: Bell.Missing couldn't be called."}));
}

TEST(Transform, WorldValuesUnderARotatedAndScaledParent) {
    Engine engine;
    Scene& scene = engine.GetScene();
    GameObject& parent = scene.CreateGameObject("P");
    parent.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    parent.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vectors::Up));
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    GameObject& child = scene.CreateGameObject("C", &parent.GetTransform());
    // World setters convert through the parent's current values, so the parent is placed first.
    // The offset (4, -3, 4), turned back by 90 degrees and halved, makes the local position (-2,
    // -1.5, 2).
    child.GetTransform().SetPosition({5.0f, -1.0f, 7.0f});
    const Quaternion world = glm::angleAxis(glm::radians(30.0f), Vectors::Right);
    child.GetTransform().SetRotation(world);

    const Vector3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.y, -1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 7.0f, 1e-4f);
    // The dot product of two unit quaternions is 1 only when they are equal, so one number checks
    // the whole rotation.
    EXPECT_NEAR(glm::dot(child.GetTransform().Rotation(), world), 1.0f, 1e-5f);
    // Forward of a +90 degree turn about y is +x.
    const Vector3 f = parent.GetTransform().Forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
}

}  // namespace
