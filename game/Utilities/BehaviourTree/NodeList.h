#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Utilities/BehaviourTree/Node.h"

namespace BehaviourTree {

// The children of a composite, which the list owns, in order. The first few lie inside the list
// itself, so that walking them reads no buffer of its own; more move to one.
class NodeList {
public:
    NodeList() = default;
    ~NodeList();
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    void push_back(std::unique_ptr<Node> node);
    void reserve(std::size_t count);

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    const std::unique_ptr<Node>* begin() const { return _items; }
    const std::unique_ptr<Node>* end() const { return _items + _size; }

private:
    static constexpr std::size_t INLINE_CHILDREN = 4;

    bool Spilled() const { return _items != _inline; }

    std::unique_ptr<Node>* _items = _inline;
    std::uint32_t _size = 0;
    std::uint32_t _capacity = INLINE_CHILDREN;
    std::unique_ptr<Node> _inline[INLINE_CHILDREN];
};

}  // namespace BehaviourTree
