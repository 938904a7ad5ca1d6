#pragma once

#include "Utilities/BehaviourTree/CompositeNode.h"

namespace BehaviourTree {

// Runs its children in order until one is running or fails; succeeds when all succeed.
class Sequence : public CompositeNode {
public:
    explicit Sequence(std::shared_ptr<NodeList> childNodes) : CompositeNode(std::move(childNodes)) {}

    NodeState Evaluate() override;
};

}  // namespace BehaviourTree
