#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Utilities/BehaviourTree/Node.h"
#include "game/Utilities/BehaviourTree/ScriptedNode.h"

namespace test {

// Short names keep the tables of cases readable.
namespace states {
inline constexpr BehaviourTree::NodeState R = BehaviourTree::NodeState::RUNNING;
inline constexpr BehaviourTree::NodeState S = BehaviourTree::NodeState::SUCCESS;
inline constexpr BehaviourTree::NodeState F = BehaviourTree::NodeState::FAILURE;
}  // namespace states

// One row of a composite's table: what its children return, what it returns, and the children
// it evaluates, in order.
struct CompositeCase {
    std::vector<BehaviourTree::NodeState> Children;
    BehaviourTree::NodeState Expected;
    std::vector<std::string> Evaluated;
};

// The test's name shows the row: "[FAILURE, SUCCESS] -> SUCCESS".
inline void PrintTo(const CompositeCase& c, std::ostream* os) {
    *os << Describe(c.Children) << " -> " << EnumName(c.Expected);
}

// Evaluates a TComposite once over children scripted as the row says.
template <typename TComposite>
void ExpectCompositeCase(const CompositeCase& c) {
    std::vector<std::string> journal;
    TComposite node{ScriptedChildren(c.Children, journal)};
    EXPECT_EQ(node.Evaluate(), c.Expected);
    EXPECT_EQ(journal, c.Evaluated);
}

}  // namespace test
