#include "Utilities/BehaviourTree/Selector.h"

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

class SelectorTest : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(SelectorTest, ReturnsAndEvaluatesAsItsRuleSays) {
    const Case& c = GetParam();
    std::vector<std::string> journal;
    BehaviourTree::Selector node{test::ScriptedChildren(c.Children, journal)};
    EXPECT_EQ(node.Evaluate(), c.Expected);
    EXPECT_EQ(journal, c.Evaluated);
}

INSTANTIATE_TEST_SUITE_P(Children, SelectorTest,
                         ::testing::Values(Case{{}, F, {}},
                                           Case{{F, F, F}, F, {"0", "1", "2"}},
                                           Case{{F, S, F}, S, {"0", "1"}},
                                           Case{{F, R, S}, R, {"0", "1"}},
                                           Case{{S, F}, S, {"0"}},
                                           Case{{R, S}, R, {"0"}}));

TEST(Selector, StartsAgainAtTheFirstChildEveryEvaluation) {
    std::vector<std::string> journal;
    BehaviourTree::Selector node{test::ScriptedChildren({F, R, S}, journal)};
    node.Evaluate();
    node.Evaluate();
    EXPECT_EQ(journal, (std::vector<std::string>{"0", "1", "0", "1"}));
}
