#include "Utilities/BehaviourTree/Sequence.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/Utilities/BehaviourTree/ScriptedNode.h"

using BehaviourTree::NodeState;

namespace {

constexpr NodeState R = NodeState::RUNNING;
constexpr NodeState S = NodeState::SUCCESS;
constexpr NodeState F = NodeState::FAILURE;

struct Case {
    std::vector<NodeState> Children;
    NodeState Expected;
    std::vector<std::string> Evaluated;
};

void PrintTo(const Case& c, std::ostream* os) { *os << test::Describe(c.Children) << " -> " << EnumName(c.Expected); }

class SequenceTest : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(SequenceTest, ReturnsAndEvaluatesAsItsRuleSays) {
    const Case& c = GetParam();
    std::vector<std::string> journal;
    BehaviourTree::Sequence node{test::ScriptedChildren(c.Children, journal)};
    EXPECT_EQ(node.Evaluate(), c.Expected);
    EXPECT_EQ(journal, c.Evaluated);
}

INSTANTIATE_TEST_SUITE_P(Children, SequenceTest,
                         ::testing::Values(Case{{}, S, {}},
                                           Case{{S, S, S}, S, {"0", "1", "2"}},
                                           Case{{S, R, S}, R, {"0", "1"}},
                                           Case{{S, F, S}, F, {"0", "1"}},
                                           Case{{F, S}, F, {"0"}},
                                           Case{{R, F}, R, {"0"}}));

TEST(Sequence, StartsAgainAtTheFirstChildEveryEvaluation) {
    std::vector<std::string> journal;
    BehaviourTree::Sequence node{test::ScriptedChildren({S, R, S}, journal)};
    node.Evaluate();
    node.Evaluate();
    EXPECT_EQ(journal, (std::vector<std::string>{"0", "1", "0", "1"}));
}
