/*
 * Checks what composite nodes have in common, using Sequence and Parallel as examples: their child
 * list is shared with the caller, they can be nested, and they let a child's exception through.
 * Scripted children return a fixed state and write their names to a journal, so the journal shows
 * which children ran and in what order.
 */
#include "Utilities/BehaviourTree/CompositeNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Utilities/BehaviourTree/Parallel.h"
#include "Utilities/BehaviourTree/Sequence.h"
#include "game/Utilities/BehaviourTree/ScriptedNode.h"

using BehaviourTree::NodeState;
using Journal = std::vector<std::string>;

TEST(CompositeNode, NodeAddedToTheListLaterIsAChildFromThenOn) {
    Journal journal;
    auto children = test::ScriptedChildren({NodeState::SUCCESS}, journal);
    BehaviourTree::Sequence sequence{children};
    EXPECT_EQ(sequence.Evaluate(), NodeState::SUCCESS);

    // The sequence sees this node because it works on the same list and not on a copy. The journal
    // holds both evaluations: "0" from the first, then "0" and "late" from the second.
    children->push_back(std::make_unique<test::ScriptedNode>("late", NodeState::FAILURE, journal));
    EXPECT_EQ(sequence.Evaluate(), NodeState::FAILURE);
    EXPECT_EQ(journal, (Journal{"0", "0", "late"}));
}

TEST(CompositeNode, CompositesNestAndShareNothingButTheirLists) {
    Journal journal;
    auto inner = BehaviourTree::MakeNodeList(
        std::make_unique<test::ScriptedNode>("gate", NodeState::SUCCESS, journal),
        std::make_unique<test::ScriptedNode>("act", NodeState::SUCCESS, journal));
    auto root = BehaviourTree::MakeNodeList(
        std::make_unique<test::ScriptedNode>("first", NodeState::SUCCESS, journal),
        std::make_unique<BehaviourTree::Sequence>(inner),
        std::make_unique<test::ScriptedNode>("last", NodeState::FAILURE, journal));
    BehaviourTree::Parallel parallel{root};
    // The inner sequence runs to its end between its neighbours, and the FAILURE of "last" doesn't
    // stop the parallel from returning SUCCESS.
    EXPECT_EQ(parallel.Evaluate(), NodeState::SUCCESS);
    EXPECT_EQ(journal, (Journal{"first", "gate", "act", "last"}));
}

namespace {

class Failing : public BehaviourTree::Node {
public:
    NodeState Evaluate() override { throw std::runtime_error("task failed"); }
};

}  // namespace

TEST(CompositeNode, ChildThatThrowsEndsTheEvaluation) {
    Journal journal;
    auto children = BehaviourTree::MakeNodeList(
        std::make_unique<test::ScriptedNode>("before", NodeState::SUCCESS, journal), std::make_unique<Failing>(),
        std::make_unique<test::ScriptedNode>("after", NodeState::SUCCESS, journal));
    BehaviourTree::Parallel parallel{children};
    EXPECT_THROW(parallel.Evaluate(), std::runtime_error);
    // "after" is missing because the exception leaves the loop over the children at once.
    EXPECT_EQ(journal, (Journal{"before"}));
}
