/*
 * Drives a state machine through fake states that write each call into one shared journal, so a
 * test can compare the whole order of enter, exit and update calls as a list of strings. The
 * fixture owns the journal, the machine and a log capture. States are added first, then Init
 * enters the start state, and ChangeState and Update act on whichever state is current. What the
 * machine only reports, such as a missing key, is checked through the captured log.
 */
#include "Utilities/StateMachine/StateMachine.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Utilities/StateMachine/StateBase.h"
#include "engine/log/Log.h"

using GAME::Utilities::StateMachine::StateBase;
using GAME::Utilities::StateMachine::StateMachine;
using GAME::Utilities::StateMachine::StateParameters;

namespace {

enum class Phase : std::int32_t { Idle = 0, Walk = 1, Run = 2, Fly = 3 };

// Gives the warning texts their names: the tests expect "State Fly not found!" for a named value.
std::string_view EnumName(Phase phase) {
    switch (phase) {
        case Phase::Idle: return "Idle";
        case Phase::Walk: return "Walk";
        case Phase::Run: return "Run";
        case Phase::Fly: return "Fly";
    }
    // A value outside the enumerators, such as 7, gets an empty view, and the expected warning
    // then shows the number instead.
    return {};
}

using Journal = std::vector<std::string>;

// Writes every call into a journal shared by the states of one machine.
class SpyState : public StateBase<Phase> {
public:
    SpyState(std::string name, Journal& journal) : _name(std::move(name)), _journal(journal) {}

    // The journal line and the parameters are stored before the hook runs. A hook that changes
    // state or throws therefore still leaves its "enter" line, and nested calls appear in the
    // order they began.
    void OnEnter(const StateParameters& parameters) override {
        _journal.push_back("enter " + _name);
        LastParameters = parameters;
        if (OnEntered) OnEntered();
    }
    void OnExit() override { _journal.push_back("exit " + _name); }
    void OnUpdate() override { _journal.push_back("update " + _name); }

    StateParameters LastParameters;
    std::function<void()> OnEntered;

private:
    std::string _name;
    // Not owned: the journal must outlive the state.
    Journal& _journal;
};

class StateMachineTest : public ::testing::Test {
protected:
    // Hands the state to the machine but returns a reference, so a test can set its hook or read
    // its parameters later. The reference is good only while the machine keeps the state.
    SpyState& Add(Phase key, std::string name) {
        auto state = std::make_unique<SpyState>(std::move(name), journal);
        SpyState& ref = *state;
        machine.AddState(key, std::move(state));
        return ref;
    }

    // Declared before the machine, so it is destroyed after the states that refer to it.
    Journal journal;
    StateMachine<Phase> machine;
    engine::LogCapture log;
};

}  // namespace

TEST_F(StateMachineTest, InitEntersTheDefaultStartKeyWithNoParameters) {
    // Walk is added first, so entering idle shows that the start goes by key and not by order of
    // adding.
    Add(Phase::Walk, "walk");
    SpyState& idle = Add(Phase::Idle, "idle");
    // A leftover value, so that the empty list below proves OnEnter received an empty one.
    idle.LastParameters = {1};
    machine.Init();
    EXPECT_EQ(journal, (Journal{"enter idle"}));
    EXPECT_TRUE(idle.LastParameters.empty());
}

TEST_F(StateMachineTest, InitEntersTheStartKeySet) {
    Add(Phase::Idle, "idle");
    Add(Phase::Run, "run");
    machine.SetStartState(Phase::Run);
    machine.Init();
    machine.Update();
    EXPECT_EQ(journal, (Journal{"enter run", "update run"}));
}

TEST_F(StateMachineTest, UpdateWithoutACurrentStateDoesNothing) {
    Add(Phase::Idle, "idle");
    // Before Init there is no current state, and this call adds no warning. The single expected
    // line comes from Init, which cannot find Walk and leaves the machine without a current state.
    machine.Update();
    machine.SetStartState(Phase::Walk);
    machine.Init();
    machine.Update();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.Lines(engine::LogLevel::Warning), (std::vector<std::string>{"State Walk not found!"}));
}

TEST_F(StateMachineTest, WarningNamesTheMissingKey) {
    const struct {
        Phase Key;
        const char* Line;
    } cases[] = {{Phase::Fly, "State Fly not found!"}, {static_cast<Phase>(7), "State 7 not found!"}};
    Add(Phase::Idle, "idle");
    for (const auto& c : cases) {
        // Cleared for each case, so that the count of one covers this change alone.
        log.Clear();
        machine.ChangeState(c.Key);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].Level, engine::LogLevel::Warning);
        EXPECT_EQ(log.Entries()[0].Text, c.Line);
    }
}

// Both entries name "first", so the second AddState neither replaces the state nor logs anything.
TEST_F(StateMachineTest, SecondStateForAKeyIsIgnored) {
    Add(Phase::Idle, "first");
    Add(Phase::Idle, "second");
    machine.Init();
    machine.ChangeState(Phase::Idle);
    EXPECT_EQ(journal, (Journal{"enter first", "exit first", "enter first"}));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(StateMachineTest, ChangeToTheCurrentKeyExitsAndEntersTheSameState) {
    SpyState& idle = Add(Phase::Idle, "idle");
    machine.Init();
    machine.ChangeState(Phase::Idle, {42});
    EXPECT_EQ(journal, (Journal{"enter idle", "exit idle", "enter idle"}));
    ASSERT_EQ(idle.LastParameters.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(idle.LastParameters[0]), 42);
}

// The exit comes before the lookup fails. Idle is left and the warning logged, yet idle stays
// current: it gets the next update and a second exit when the change to Walk succeeds.
TEST_F(StateMachineTest, ChangeToAMissingKeyExitsAndKeepsTheExitedStateCurrent) {
    Add(Phase::Idle, "idle");
    Add(Phase::Walk, "walk");
    machine.Init();
    machine.ChangeState(Phase::Fly);
    EXPECT_EQ(log.Lines(engine::LogLevel::Warning), (std::vector<std::string>{"State Fly not found!"}));

    machine.Update();
    machine.ChangeState(Phase::Walk);
    EXPECT_EQ(journal, (Journal{"enter idle", "exit idle", "update idle", "exit idle", "enter walk"}));
}

TEST_F(StateMachineTest, OnEnterMayChangeStateAgain) {
    Add(Phase::Idle, "first");
    SpyState& second = Add(Phase::Walk, "second");
    Add(Phase::Run, "third");
    // Runs inside second's OnEnter, so this change nests in the outer one. Third must still be
    // current once the outer call returns, which the final update shows; setting the current state
    // after OnEnter would put second back.
    second.OnEntered = [&] { machine.ChangeState(Phase::Run); };
    machine.Init();
    machine.ChangeState(Phase::Walk);
    machine.Update();
    EXPECT_EQ(journal,
              (Journal{"enter first", "exit first", "enter second", "exit second", "enter third", "update third"}));
}

TEST_F(StateMachineTest, ParametersReachOnEnterUnchanged) {
    Add(Phase::Idle, "idle");
    SpyState& walk = Add(Phase::Walk, "walk");
    machine.Init();
    // Each any_cast below needs the exact stored type, hence the explicit std::string and the
    // float suffix: a bare literal would be held as a const char*.
    machine.ChangeState(Phase::Walk, {true, 3, std::string{"level"}, 2.5f});

    const StateParameters& received = walk.LastParameters;
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(std::any_cast<bool>(received[0]), true);
    EXPECT_EQ(std::any_cast<int>(received[1]), 3);
    EXPECT_EQ(std::any_cast<std::string>(received[2]), "level");
    EXPECT_EQ(std::any_cast<float>(received[3]), 2.5f);

    // Filled again so that an empty list must overwrite it, here on a change to the state already
    // current.
    walk.LastParameters = {1};
    machine.ChangeState(Phase::Walk, {});
    EXPECT_TRUE(walk.LastParameters.empty());
}

// The exception passes through ChangeState, and the update that follows goes to walk. The new
// state is thus made current before its OnEnter is called, and idle is not restored.
TEST_F(StateMachineTest, FailingOnEnterReachesTheCallerWithTheNewStateCurrent) {
    Add(Phase::Idle, "idle");
    SpyState& walk = Add(Phase::Walk, "walk");
    walk.OnEntered = [] { throw std::runtime_error("enter failed"); };
    machine.Init();
    EXPECT_THROW(machine.ChangeState(Phase::Walk), std::runtime_error);
    machine.Update();
    EXPECT_EQ(journal, (Journal{"enter idle", "exit idle", "enter walk", "update walk"}));
}

TEST(StateBase, DoesNothingByDefault) {
    // Overrides nothing, so it compiles only while StateBase has no pure virtual methods.
    struct Quiet : StateBase<Phase> {};
    StateMachine<Phase> machine;
    machine.AddState(Phase::Idle, std::make_unique<Quiet>());
    EXPECT_NO_THROW({
        machine.Init();
        machine.Update();
        machine.ChangeState(Phase::Idle, {1});
    });
}
