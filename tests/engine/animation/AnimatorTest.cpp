/*
 * Exercises the Animator: its parameters, its state machine and its creation from scene JSON. The
 * first fixture builds a controller without states in code and checks reads and writes by name or
 * hash, including the warnings a wrong name or kind leaves in the captured log. The second loads a
 * controller with states from an asset and drives it in two ways: parameter writes can change the
 * state at once, while engine ticks move the clip's time forward. Both fixtures hold the engine
 * whose scene owns the animator they test. The last test goes through the SceneAssembler instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"
#include "game/Data/AssetFolder.h"
#include "support/ThrownMessage.h"

using namespace engine;

namespace {

using Type = AnimatorControllerParameterType;

AnimatorControllerParameter Parameter(std::string name, Type type) { return {std::move(name), type}; }

class AnimatorTest : public ::testing::Test {
protected:
    // The defaults 0.25, 3 and true differ from the zero values, so a test can tell a restored
    // default from a value that was merely cleared. The members are initialised before this body
    // runs, so the animator already exists here.
    AnimatorTest() {
        AnimatorControllerParameter speed = Parameter("Speed", Type::Float);
        speed.DefaultFloat = 0.25f;
        AnimatorControllerParameter kind = Parameter("Kind", Type::Int);
        kind.DefaultInt = 3;
        AnimatorControllerParameter alive = Parameter("Alive", Type::Bool);
        alive.DefaultBool = true;
        // Attack2 stands before Attack1 on purpose for the order test: sorting the clips by name
        // would show up there.
        controller = std::make_unique<AnimatorController>(
            std::vector{speed, kind, alive, Parameter("Hit", Type::Trigger)},
            std::vector<AnimationClip>{{"Walk", 1.0f}, {"Attack2", 1.4f}, {"Attack1", 0.9f}});
        // The animator gets a plain pointer; the fixture's unique_ptr remains the owner.
        animator.SetController(controller.get());
    }

    // Must be declared before the animator, whose initialiser creates a game object in this
    // engine's scene.
    Engine engine;
    LogCapture log;
    std::unique_ptr<AnimatorController> controller;
    Animator& animator = engine.GetScene().CreateGameObject("Character").AddComponent<Animator>();
};

TEST_F(AnimatorTest, StartsFromTheControllersDefaults) {
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.25f);
    EXPECT_EQ(animator.GetInteger("Kind"), 3);
    EXPECT_TRUE(animator.GetBool("Alive"));
    // GetBool also reads a trigger, and without a warning, as the empty log below confirms.
    // SetBool on a trigger is refused.
    EXPECT_FALSE(animator.GetBool("Hit"));
    EXPECT_FLOAT_EQ(animator.Speed(), 1.0f);
    EXPECT_TRUE(log.Lines().empty());
}

// Writes by hash are read back by name and the other way round. The second half swaps the roles,
// so both overloads of each setter and getter are covered.
TEST_F(AnimatorTest, ANameAndItsHashAddressTheSameParameter) {
    const int speed = Animator::StringToHash("Speed");
    const int kind = Animator::StringToHash("Kind");
    const int alive = Animator::StringToHash("Alive");

    animator.SetFloat(speed, 2.5f);
    animator.SetInteger("Kind", 7);
    animator.SetBool(alive, false);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator.GetInteger(kind), 7);
    EXPECT_FALSE(animator.GetBool("Alive"));

    animator.SetFloat("Speed", -1.0f);
    animator.SetInteger(kind, -4);
    animator.SetBool("Alive", true);
    EXPECT_FLOAT_EQ(animator.GetFloat(speed), -1.0f);
    EXPECT_EQ(animator.GetInteger("Kind"), -4);
    EXPECT_TRUE(animator.GetBool(alive));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorTest, HashesAreStableDistinctAndCaseSensitive) {
    // Proves at compile time that the hash is usable in constant expressions, and that a literal
    // and a string_view of the same text agree.
    static_assert(Animator::StringToHash("MoveSpeed") == Animator::StringToHash(std::string_view{"MoveSpeed"}));
    // A fixed value: hashes computed once and kept (in code or data) stay valid from run to run.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
    // Attack and attack differ in case alone, which makes this list the test of case sensitivity
    // too.
    const std::vector<std::string> names{"Direction", "MoveSpeed", "IsDead", "IsAiming", "Attack", "AttackType",
                                         "Die", "Attack1_Speed", "Attack2_Speed", "attack"};
    // Starting j at i + 1 compares each pair once and no name with itself.
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(Animator::StringToHash(names[i]), Animator::StringToHash(names[j]))
                << names[i] << " " << names[j];
}

TEST_F(AnimatorTest, TriggersStaySetUntilResetAndAnnounceEverySet) {
    struct Listener {
        void OnTriggerSet(int id) { Fired.push_back(id); }
        std::vector<int> Fired;
    } listener;
    // Binds the listener's method to the animator's event of the same name; the object is passed
    // by pointer, so it has to stay alive while triggers are set.
    animator.OnTriggerSet.Add<&Listener::OnTriggerSet>(&listener);
    const int hit = Animator::StringToHash("Hit");

    animator.SetTrigger("Hit");
    EXPECT_TRUE(animator.GetBool("Hit"));
    // The trigger is still set at this point. Setting it again is announced all the same.
    animator.SetTrigger(hit);
    EXPECT_TRUE(animator.GetBool(hit));
    animator.ResetTrigger(hit);
    EXPECT_FALSE(animator.GetBool("Hit"));
    animator.SetTrigger(hit);
    animator.ResetTrigger("Hit");
    EXPECT_FALSE(animator.GetBool("Hit"));
    // Three sets give three entries and the two resets add none. The id is the parameter's hash
    // even for the first set, which was made by name.
    EXPECT_EQ(listener.Fired, (std::vector<int>{hit, hit, hit}));
}

TEST_F(AnimatorTest, RebindReturnsEveryParameterToItsDefaultButKeepsTheSpeed) {
    animator.SetFloat("Speed", 9.0f);
    animator.SetInteger("Kind", 1);
    animator.SetBool("Alive", false);
    animator.SetTrigger("Hit");
    // The animator's own speed is a separate value from the parameter called "Speed". Rebind puts
    // the parameter back to 0.25 and leaves this one at 2.
    animator.SetSpeed(2.0f);

    animator.Rebind();

    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.25f);
    EXPECT_EQ(animator.GetInteger("Kind"), 3);
    EXPECT_TRUE(animator.GetBool("Alive"));
    EXPECT_FALSE(animator.GetBool("Hit"));
    EXPECT_FLOAT_EQ(animator.Speed(), 2.0f);
}

TEST_F(AnimatorTest, ClipsFollowTheControllersOrder) {
    const auto& clips = animator.AnimationClips();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0].Name, "Walk");
    EXPECT_EQ(clips[1].Name, "Attack2");
    EXPECT_FLOAT_EQ(clips[1].Length, 1.4f);
    EXPECT_EQ(clips[2].Name, "Attack1");
    EXPECT_FLOAT_EQ(clips[2].Length, 0.9f);
}

// A refused write leaves the values alone, and a refused read returns zero instead of converting:
// GetFloat on Kind gives 0, not 3.
TEST_F(AnimatorTest, AnUnknownParameterOrAnotherKindWarnsAndChangesNothing) {
    struct Case {
        std::function<void(Animator&)> Call;
        std::string Warning;
    };
    // A hash that matches nothing has no name to report, so the warning shows the number. When the
    // hash does match but the kind is wrong, as with Speed, the warning gives the name.
    const int missingHash = Animator::StringToHash("Missing");
    const std::vector<Case> cases{
        {[](Animator& a) { a.SetFloat("Missing", 1.0f); }, "Parameter 'Missing' does not exist."},
        {[&](Animator& a) { a.SetFloat(missingHash, 1.0f); },
         "Parameter 'Hash " + std::to_string(missingHash) + "' does not exist."},
        {[](Animator& a) { a.SetTrigger("speed"); }, "Parameter 'speed' does not exist."},
        {[](Animator& a) { a.ResetTrigger("Missing"); }, "Parameter 'Missing' does not exist."},
        {[](Animator& a) { a.SetFloat("Kind", 1.0f); }, "Parameter 'Kind' is of type int, not float."},
        {[](Animator& a) { a.SetInteger("Speed", 1); }, "Parameter 'Speed' is of type float, not int."},
        {[](Animator& a) { a.SetBool(Animator::StringToHash("Speed"), false); },
         "Parameter 'Speed' is of type float, not bool."},
        {[](Animator& a) { a.SetTrigger("Alive"); }, "Parameter 'Alive' is of type bool, not trigger."},
        {[](Animator& a) { a.SetBool("Hit", true); }, "Parameter 'Hit' is of type trigger, not bool."},
        {[](Animator& a) { EXPECT_EQ(a.GetInteger("Missing"), 0); }, "Parameter 'Missing' does not exist."},
        {[](Animator& a) { EXPECT_FLOAT_EQ(a.GetFloat("Kind"), 0.0f); }, "Parameter 'Kind' is of type int, not float."},
    };
    for (const Case& c : cases) {
        // Emptied for each row so that the comparison below sees that row's warning alone and also
        // fails on a second one.
        log.Clear();
        c.Call(animator);
        EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{c.Warning});
        // These reads come after the log was compared, so they cannot disturb it. They check all
        // four parameters, not just the one the call aimed at.
        EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.25f) << c.Warning;
        EXPECT_EQ(animator.GetInteger("Kind"), 3) << c.Warning;
        EXPECT_TRUE(animator.GetBool("Alive")) << c.Warning;
        EXPECT_FALSE(animator.GetBool("Hit")) << c.Warning;
    }
}

TEST_F(AnimatorTest, WithoutAControllerEveryCallWarnsAndThereAreNoClips) {
    animator.SetController(nullptr);
    animator.SetFloat("Speed", 1.0f);
    // False although Alive defaults to true: without a controller there is no default to fall back
    // on.
    EXPECT_FALSE(animator.GetBool("Alive"));
    animator.Rebind();
    EXPECT_TRUE(animator.AnimationClips().empty());
    // Two warnings for the four calls above, so Rebind and AnimationClips cannot both add one on
    // top of the parameter write and read.
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>(2, "Animator has no AnimatorController.")));
}

// A machine of four states, driven by writes and the clock: frames of 1/8 s add up exactly.
class AnimatorStates : public ::testing::Test {
protected:
    // Swing and Jab share the trigger Strike and are told apart by Kind, 1 or 2. Fallen needs no
    // trigger, just Down, and is final. No state uses Other. The asset has to be written before it
    // is loaded, and the controller is in place before the scene loads.
    AnimatorStates() {
        assets.Write("Animation/States", R"({"type": "AnimatorController",
            "parameters": [{"name": "Strike", "kind": "trigger"}, {"name": "Kind", "kind": "int", "default": 1},
                           {"name": "Down", "kind": "bool"}, {"name": "Pace", "kind": "float", "default": 2.0},
                           {"name": "Other", "kind": "trigger"}],
            "clips": [{"name": "Swing", "length": 1.0}, {"name": "Fall", "length": 0.5}],
            "states": [{"name": "Stand"},
                       {"name": "Fallen", "clip": "Fall", "when": {"Down": true}, "final": true},
                       {"name": "Swing", "clip": "Swing", "speed": "Pace", "trigger": "Strike", "when": {"Kind": 1}},
                       {"name": "Jab", "trigger": "Strike", "when": {"Kind": 2}}]})");
        animator.SetController(Resources::Load<AnimatorController>("Animation/States"));
        engine.GetScene().Load();
    }

    // Dereferences the state, so it suits controllers that have states; the test without any
    // compares the pointer itself.
    std::string State() const { return animator.CurrentStateInfo().State->Name; }
    float Played() const { return animator.CurrentStateInfo().NormalizedTime; }
    // Ticks whole frames and rounds up: 0.25 s gives two frames and 0.375 s gives three.
    void RunFor(float seconds) {
        for (float t = 0.0f; t < seconds; t += DT) engine.Tick(DT);
    }

    static constexpr float DT = 0.125f;
    Engine engine;
    AssetFolder assets;
    LogCapture log;
    Animator& animator = engine.GetScene().CreateGameObject("Character").AddComponent<Animator>();
};

TEST_F(AnimatorStates, ATriggerEntersTheFirstStateWhoseConditionsHoldAndItsClipsEndLeadsBack) {
    EXPECT_EQ(State(), "Stand");
    engine.Tick(DT);
    animator.SetTrigger("Strike");
    // No tick lies between the write and this check: the state changes inside SetTrigger. Kind is
    // 1, so Swing fits and Jab does not.
    EXPECT_EQ(State(), "Swing");
    EXPECT_FLOAT_EQ(Played(), 0.0f);
    RunFor(0.25f);  // at the pace of 2
    EXPECT_EQ(State(), "Swing");
    // Two frames of 0.125 s at pace 2 over a clip of length 1 make 0.5.
    EXPECT_FLOAT_EQ(Played(), 0.5f);
    animator.SetSpeed(0.5f);  // the animator's own speed scales the pace too, from now on
    RunFor(0.25f);
    // Pace 2 times speed 0.5 is 1, so 0.25 s adds 0.25. The 0.5 already played is not rescaled.
    EXPECT_FLOAT_EQ(Played(), 0.75f);
    // Pace 4 times speed 0.5 is 2, so the next frame adds 0.25 to 0.75. That reaches the clip's
    // end and leads back to the first state.
    animator.SetFloat("Pace", 4.0f);
    engine.Tick(DT);
    EXPECT_EQ(State(), "Stand");

    animator.SetInteger("Kind", 2);
    EXPECT_EQ(State(), "Stand");  // the trigger is still set, but only setting it enters
    animator.SetTrigger("Strike");
    EXPECT_EQ(State(), "Jab");
    RunFor(5.0f);
    EXPECT_EQ(State(), "Jab");  // without a clip nothing ends it
    EXPECT_FLOAT_EQ(Played(), 0.0f);
    // With Kind at 3 neither Swing nor Jab fits, so Strike finds no state to enter, and Other is
    // named by none. Both leave Jab in place without a warning.
    animator.SetInteger("Kind", 3);
    animator.SetTrigger("Strike");
    animator.SetTrigger("Other");
    EXPECT_EQ(State(), "Jab");  // nothing is led there
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorStates, SettingTheTriggerAgainRestartsTheState) {
    animator.SetTrigger("Strike");
    RunFor(0.375f);
    EXPECT_FLOAT_EQ(Played(), 0.75f);
    animator.SetTrigger("Strike");
    EXPECT_FLOAT_EQ(Played(), 0.0f);
    // This tells a real restart from a mere reset of the reading: from 0 the time reaches 0.75 and
    // Swing goes on, while from 0.75 it would have passed the end and gone back to Stand.
    RunFor(0.375f);
    EXPECT_EQ(State(), "Swing");
}

TEST_F(AnimatorStates, AWriteThatMakesTheConditionsHoldEntersAFinalStateThatOnlyARebindOrADisableLeaves) {
    animator.SetBool("Down", false);
    EXPECT_EQ(State(), "Stand");
    // No trigger is needed here, as Fallen lists conditions alone; the write that turns them true
    // enters it.
    animator.SetBool("Down", true);
    EXPECT_EQ(State(), "Fallen");
    RunFor(0.25f);
    // Fall lasts 0.5 s and the state names no speed parameter, so 0.25 s is half of it.
    EXPECT_FLOAT_EQ(Played(), 0.5f);
    RunFor(2.0f);
    animator.SetTrigger("Strike");
    // Taking Down away and giving it back makes the conditions hold afresh, yet a final state is
    // neither left nor restarted by it.
    animator.SetBool("Down", false);
    animator.SetBool("Down", true);
    EXPECT_EQ(State(), "Fallen");
    EXPECT_FLOAT_EQ(Played(), 1.0f);  // it stays at its clip's end

    // Also returns Down to its default, false, so the write after it is a real change again.
    animator.Rebind();
    EXPECT_EQ(State(), "Stand");
    animator.SetBool("Down", true);
    animator.GetGameObject().SetActive(false);
    animator.GetGameObject().SetActive(true);
    // Down is still true, yet the machine stands in its first state: conditions that already hold
    // do not enter a state when the object is enabled again.
    EXPECT_EQ(State(), "Stand");
    EXPECT_TRUE(animator.GetBool("Down"));  // a disable keeps the values
}

TEST_F(AnimatorStates, AControllerWithoutStatesHasNoState) {
    assets.Write("Animation/Plain",
                 R"({"type": "AnimatorController", "parameters": [{"name": "Strike", "kind": "trigger"}]})");
    // Replaces the fixture's controller after the scene was loaded, so the state from the old one
    // must go as well.
    animator.SetController(Resources::Load<AnimatorController>("Animation/Plain"));
    animator.SetTrigger("Strike");
    EXPECT_EQ(animator.CurrentStateInfo().State, nullptr);
    animator.SetController(nullptr);
    EXPECT_EQ(animator.CurrentStateInfo().State, nullptr);
}

TEST(AnimationComponentsTest, TheAssemblerBuildsAnAnimatorWithItsController) {
    Engine engine;
    AssetFolder assets;
    assets.Write("Animation/Hero", R"({"type": "AnimatorController",
        "parameters": [{"name": "IsDead", "kind": "bool", "default": true}],
        "clips": [{"name": "Idle", "length": 2}]})");
    // Has to come before BuildTree, which looks up the component type "Animator" by its name in
    // the JSON.
    RegisterAnimationComponents();

    const Json tree =
        Json::parse(R"({"name": "Hero", "components": [{"type": "Animator", "controller": "Animation/Hero"}]})");
    GameObject& hero = SceneAssembler::BuildTree(engine.GetScene(), tree, "Hero.json", nullptr);
    auto* animator = hero.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // Compares pointers: loading the same path again yields the same controller object, not an
    // equal copy.
    EXPECT_EQ(animator->Controller(), Resources::Load<AnimatorController>("Animation/Hero"));
    EXPECT_TRUE(animator->GetBool("IsDead"));
    ASSERT_EQ(animator->AnimationClips().size(), 1u);
    EXPECT_EQ(animator->AnimationClips()[0].Name, "Idle");

    // No asset was written at this path, so the build must fail.
    const Json broken =
        Json::parse(R"({"name": "Other", "components": [{"type": "Animator", "controller": "Animation/None"}]})");
    const std::string message = ThrownMessage<AssetError>(
        [&] { SceneAssembler::BuildTree(engine.GetScene(), broken, "Other.json", nullptr); });
    // Looks for a part of the message, leaving the text around it free to change.
    EXPECT_NE(message.find("names no AnimatorController asset at 'Animation/None'"), std::string::npos) << message;
}

}  // namespace
