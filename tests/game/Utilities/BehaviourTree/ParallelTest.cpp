#include "Utilities/BehaviourTree/Parallel.h"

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

class ParallelTest : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ParallelTest, ReturnsAndEvaluatesAsItsRuleSays) {
    const Case& c = GetParam();
    std::vector<std::string> journal;
    BehaviourTree::Parallel node{test::ScriptedChildren(c.Children, journal)};
    EXPECT_EQ(node.Evaluate(), c.Expected);
    EXPECT_EQ(journal, c.Evaluated);
}

INSTANTIATE_TEST_SUITE_P(Children, ParallelTest,
                         ::testing::Values(Case{{}, F, {}},
                                           Case{{F, S, R}, R, {"0", "1", "2"}},
                                           Case{{R, F, S}, R, {"0", "1", "2"}},
                                           Case{{F, S}, S, {"0", "1"}},
                                           Case{{S, F}, S, {"0", "1"}},
                                           Case{{F, F}, F, {"0", "1"}},
                                           Case{{S, S, S}, S, {"0", "1", "2"}}));
