#pragma once

#include "Utilities/BehaviourTree/CompositeNode.h"

namespace BehaviourTree {

// Runs every child; running if any runs, else succeeded if any succeeded, else failed.
class Parallel : public CompositeNode {
public:
    explicit Parallel(std::shared_ptr<NodeList> childNodes) : CompositeNode(std::move(childNodes)) {}

    NodeState Evaluate() override;
};

}  // namespace BehaviourTree
