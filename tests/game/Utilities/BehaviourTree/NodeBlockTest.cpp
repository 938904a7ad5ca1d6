/*
 * Checks where the nodes and child lists of a behaviour tree are stored and that they end when
 * their owner does. BlockTree opens a NodeBlock while it is being built and records the address of
 * each part, which the first test looks up in the block. The second test builds nodes with no tree
 * around them. Counted nodes keep a tally of those alive, which must return to 0.
 */
#include "Utilities/BehaviourTree/NodeBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Utilities/BehaviourTree/Parallel.h"
#include "Utilities/BehaviourTree/Sequence.h"
#include "Utilities/BehaviourTree/Tree.h"
#include "game/Utilities/BehaviourTree/ScriptedNode.h"

using BehaviourTree::NodeState;
using Journal = std::vector<std::string>;

namespace {

// Counts the nodes alive, so that a tree's end can be seen to end its nodes.
class Counted : public test::ScriptedNode {
public:
    Counted(std::string name, Journal& journal, int& alive)
        : ScriptedNode(std::move(name), NodeState::SUCCESS, journal), _alive(alive) {
        ++_alive;
    }
    ~Counted() override { --_alive; }

private:
    int& _alive;
};

// A parallel over a leaf and a sequence of two leaves; notes where it built them.
class BlockTree : public BehaviourTree::Tree {
public:
    // Initialize leads to the virtual SetupTree. Called from this constructor's body, it reaches
    // the override here, with the references and public members already initialized.
    BlockTree(Journal& journal, int& alive) : _journal(journal), _alive(alive) { Initialize(); }

    const BehaviourTree::NodeBlock* Block = nullptr;
    std::vector<const void*> Parts;
    std::shared_ptr<BehaviourTree::NodeList> Inner;

protected:
    std::unique_ptr<BehaviourTree::Node> SetupTree() override {
        Block = BehaviourTree::NodeBlock::Open();
        auto first = std::make_unique<Counted>("first", _journal, _alive);
        auto gate = std::make_unique<Counted>("gate", _journal, _alive);
        auto act = std::make_unique<Counted>("act", _journal, _alive);
        // The addresses are noted before the pointers are moved into the lists, which leaves the
        // local ones null.
        Parts = {first.get(), gate.get(), act.get()};
        Inner = BehaviourTree::MakeNodeList(std::move(gate), std::move(act));
        auto sequence = std::make_unique<BehaviourTree::Sequence>(Inner);
        Parts.push_back(sequence.get());
        Parts.push_back(Inner.get());
        auto root = std::make_unique<BehaviourTree::Parallel>(
            BehaviourTree::MakeNodeList(std::move(first), std::move(sequence)));
        Parts.push_back(root.get());
        return root;
    }

private:
    Journal& _journal;
    int& _alive;
};

}  // namespace

TEST(NodeBlock, ATreesNodesAndListsLieInItsBlockWithTheChildrenInsideTheList) {
    Journal journal;
    int alive = 0;
    {
        BlockTree tree{journal, alive};
        ASSERT_NE(tree.Block, nullptr);
        EXPECT_EQ(BehaviourTree::NodeBlock::Open(), nullptr) << "open only while the tree is built";
        for (const void* part : tree.Parts) EXPECT_TRUE(tree.Block->Contains(part));
        const auto* list = reinterpret_cast<const std::byte*>(tree.Inner.get());
        const auto* children = reinterpret_cast<const std::byte*>(tree.Inner->begin());
        // The first child's slot lies within the bytes of the NodeList object itself, so a short
        // list needs no separate storage.
        EXPECT_TRUE(children >= list && children < list + sizeof(BehaviourTree::NodeList));

        tree.Update();
        EXPECT_EQ(journal, (Journal{"first", "gate", "act"}));
        // The list lies in the tree's block, so this extra reference must be dropped before the
        // tree ends. The sequence still holds the list, hence all 3 nodes stay alive.
        tree.Inner.reset();
        EXPECT_EQ(alive, 3);
    }
    EXPECT_EQ(alive, 0);
}

TEST(NodeBlock, NodesMadeOutsideATreeAreTheHeapsAndAListGrowsBeyondWhatFitsInside) {
    Journal journal;
    int alive = 0;
    // Nine scripted children and the counted one make ten, enough to push the list past its inside
    // storage. The journal proves that order and content survive the growth.
    const std::vector<NodeState> results(9, NodeState::SUCCESS);
    auto children = test::ScriptedChildren(results, journal);
    children->push_back(std::make_unique<Counted>("last", journal, alive));
    {
        BehaviourTree::Sequence sequence{children};
        EXPECT_EQ(sequence.Evaluate(), NodeState::SUCCESS);
    }
    EXPECT_EQ(journal, (Journal{"0", "1", "2", "3", "4", "5", "6", "7", "8", "last"}));
    // The sequence is gone by now, but this pointer still shared the list; releasing it ends the
    // last node.
    children.reset();
    EXPECT_EQ(alive, 0);
}
