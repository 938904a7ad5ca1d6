#pragma once

#include "Utilities/BehaviourTree/CompositeNode.h"

namespace BehaviourTree {

// Runs its children in order until one is running or succeeds; fails when all fail.
class Selector : public CompositeNode {
public:
    explicit Selector(std::shared_ptr<NodeList> childNodes) : CompositeNode(std::move(childNodes)) {}

    NodeState Evaluate() override;
};

}  // namespace BehaviourTree
