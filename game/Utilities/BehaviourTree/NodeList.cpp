/*
 * Stores a composite's children, moving them to a heap array when the slots run out: the fifth
 * push moves four pointers into room for eight.
 */
#include "Utilities/BehaviourTree/NodeList.h"

#include <algorithm>
#include <utility>

namespace BehaviourTree {

NodeList::~NodeList() {
    if (Spilled()) delete[] _items;
}

void NodeList::push_back(std::unique_ptr<Node> node) {
    if (_size == _capacity) reserve(2 * _capacity);
    _items[_size++] = std::move(node);
}

void NodeList::reserve(std::size_t count) {
    if (count <= _capacity) return;
    auto* items = new std::unique_ptr<Node>[count];
    std::move(_items, _items + _size, items);
    // The inline slots are part of the list, so only a heap array is deleted.
    if (Spilled()) delete[] _items;
    _items = items;
    _capacity = static_cast<std::uint32_t>(count);
}

}  // namespace BehaviourTree
