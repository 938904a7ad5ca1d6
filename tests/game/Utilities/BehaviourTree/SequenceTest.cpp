/*
 * Runs a sequence over scripted children and compares its result and the order of child calls: it
 * goes on while children return S, stops at the first other result and returns that, and gives S
 * for no children.
 */
#include "Utilities/BehaviourTree/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Utilities/BehaviourTree/CompositeCase.h"

using namespace test::states;
using Case = test::CompositeCase;

namespace {
class SequenceTest : public ::testing::TestWithParam<Case> {};
}  // namespace

TEST_P(SequenceTest, ReturnsAndEvaluatesAsItsRuleSays) {
    test::ExpectCompositeCase<BehaviourTree::Sequence>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Children, SequenceTest,
                         ::testing::Values(Case{{}, S, {}},
                                           Case{{S, S, S}, S, {"0", "1", "2"}},
                                           Case{{S, R, S}, R, {"0", "1"}},
                                           Case{{S, F, S}, F, {"0", "1"}},
                                           Case{{F, S}, F, {"0"}},
                                           Case{{R, F}, R, {"0"}}));

// The R of child 1 ends the first evaluation; the second begins at child 0 rather than resuming at
// 1.
TEST(Sequence, StartsAgainAtTheFirstChildEveryEvaluation) {
    std::vector<std::string> journal;
    BehaviourTree::Sequence node{test::ScriptedChildren({S, R, S}, journal)};
    node.Evaluate();
    node.Evaluate();
    EXPECT_EQ(journal, (std::vector<std::string>{"0", "1", "0", "1"}));
}
