#pragma once

#include <cstddef>
#include <memory>

#include "Utilities/BehaviourTree/Node.h"
#include "Utilities/BehaviourTree/NodeBlock.h"
#include "engine/async/Cancellation.h"

namespace BehaviourTree {

// A behaviour tree: builds its root once and evaluates it on every update. Waits started by
// its nodes use the task cancellation source, which Stop cancels.
class Tree {
public:
    virtual ~Tree() = default;
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // A tree made while an instance is created lies in the instance's arena, and so does
    // what it builds: its nodes, their lists and what SetupTree allocates besides.
    static void* operator new(std::size_t size);
    static void operator delete(void* tree);

    // Evaluates the root, if there is one; the result is not used.
    virtual void Update() {
        if (_root) _root->Evaluate();
    }

    // Cancels the current task source; a new one is the deriving tree's to make.
    void Stop() { _taskCancellationTokenSource.Cancel(); }

protected:
    Tree() = default;

    virtual std::unique_ptr<Node> SetupTree() = 0;

    // Called by the deriving tree's constructor once its own fields are ready. The nodes and
    // lists SetupTree makes go to the tree's block.
    void Initialize();

    engine::CancellationTokenSource _taskCancellationTokenSource;

private:
    NodeBlock _block;  // before the root: the nodes go before their memory
    std::unique_ptr<Node> _root;
};

}  // namespace BehaviourTree
