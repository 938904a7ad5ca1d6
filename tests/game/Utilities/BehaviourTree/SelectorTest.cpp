/*
 * Checks a Selector against a table of child states, then over two evaluations of the same node.
 */
#include "Utilities/BehaviourTree/Selector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Utilities/BehaviourTree/CompositeCase.h"

using namespace test::states;
using Case = test::CompositeCase;

namespace {
class SelectorTest : public ::testing::TestWithParam<Case> {};
}  // namespace

TEST_P(SelectorTest, ReturnsAndEvaluatesAsItsRuleSays) {
    test::ExpectCompositeCase<BehaviourTree::Selector>(GetParam());
}

// Evaluation stops at the first child that does not fail and returns its state: {F, R, S} gives R
// and never reaches "2". With no such child, or no children, the result is F.
INSTANTIATE_TEST_SUITE_P(Children, SelectorTest,
                         ::testing::Values(Case{{}, F, {}},
                                           Case{{F, F, F}, F, {"0", "1", "2"}},
                                           Case{{F, S, F}, S, {"0", "1"}},
                                           Case{{F, R, S}, R, {"0", "1"}},
                                           Case{{S, F}, S, {"0"}},
                                           Case{{R, S}, R, {"0"}}));

// Child "1" was running, yet the second pass asks "0" again, so no position is kept between
// evaluations.
TEST(Selector, StartsAgainAtTheFirstChildEveryEvaluation) {
    std::vector<std::string> journal;
    BehaviourTree::Selector node{test::ScriptedChildren({F, R, S}, journal)};
    node.Evaluate();
    node.Evaluate();
    EXPECT_EQ(journal, (std::vector<std::string>{"0", "1", "0", "1"}));
}
