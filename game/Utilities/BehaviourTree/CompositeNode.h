#pragma once

#include <memory>
#include <utility>

#include "Utilities/BehaviourTree/Node.h"
#include "Utilities/BehaviourTree/NodeBlock.h"
#include "Utilities/BehaviourTree/NodeList.h"

namespace BehaviourTree {

// Builds a child list from nodes, in order; while a tree is built, in the tree's block.
template <typename... Nodes>
std::shared_ptr<NodeList> MakeNodeList(std::unique_ptr<Nodes>... nodes) {
    auto list = NodeBlock::Open() ? std::allocate_shared<NodeList>(NodeBlock::Allocator<NodeList>{})
                                  : std::make_shared<NodeList>();
    list->reserve(sizeof...(nodes));
    (list->push_back(std::move(nodes)), ...);
    return list;
}

// A node over a list of children, evaluated in list order. The list is shared, not copied:
// nodes added to it after construction are children from then on.
class CompositeNode : public Node {
protected:
    explicit CompositeNode(std::shared_ptr<NodeList> childNodes) : _childNodes(std::move(childNodes)) {}

    const std::shared_ptr<NodeList> _childNodes;
};

}  // namespace BehaviourTree
