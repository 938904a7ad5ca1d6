/*
 * Runs a Parallel once for each row of a table, through ExpectCompositeCase, and compares its
 * result and the children it evaluated.
 */
#include "Utilities/BehaviourTree/Parallel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Utilities/BehaviourTree/CompositeCase.h"

using namespace test::states;
using Case = test::CompositeCase;

namespace {
class ParallelTest : public ::testing::TestWithParam<Case> {};
}  // namespace

TEST_P(ParallelTest, ReturnsAndEvaluatesAsItsRuleSays) {
    test::ExpectCompositeCase<BehaviourTree::Parallel>(GetParam());
}

// Every child is evaluated, whatever the others return. One R makes the result R, otherwise one S
// makes it S, and it is F if all fail or there are no children.
INSTANTIATE_TEST_SUITE_P(Children, ParallelTest,
                         ::testing::Values(Case{{}, F, {}},
                                           Case{{F, S, R}, R, {"0", "1", "2"}},
                                           Case{{R, F, S}, R, {"0", "1", "2"}},
                                           Case{{F, S}, S, {"0", "1"}},
                                           Case{{S, F}, S, {"0", "1"}},
                                           Case{{F, F}, F, {"0", "1"}},
                                           Case{{S, S, S}, S, {"0", "1", "2"}}));
