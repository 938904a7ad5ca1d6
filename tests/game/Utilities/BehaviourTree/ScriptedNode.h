#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Utilities/BehaviourTree/CompositeNode.h"
#include "Utilities/BehaviourTree/Node.h"

namespace BehaviourTree {
// Test output names the state.
inline void PrintTo(NodeState state, std::ostream* os) { *os << EnumName(state); }
}  // namespace BehaviourTree

namespace test {

// A leaf that returns a preset state and notes each evaluation in a shared journal.
class ScriptedNode : public BehaviourTree::Node {
public:
    ScriptedNode(std::string name, BehaviourTree::NodeState result, std::vector<std::string>& journal)
        : _name(std::move(name)), _journal(journal), Result(result) {}

    BehaviourTree::NodeState Evaluate() override {
        _journal.push_back(_name);
        return Result;
    }

private:
    std::string _name;
    std::vector<std::string>& _journal;

public:
    BehaviourTree::NodeState Result;
};

// Children named "0", "1", ... returning the given states, in order.
inline std::shared_ptr<BehaviourTree::NodeList> ScriptedChildren(const std::vector<BehaviourTree::NodeState>& results,
                                                                 std::vector<std::string>& journal) {
    auto list = std::make_shared<BehaviourTree::NodeList>();
    for (std::size_t i = 0; i < results.size(); ++i)
        list->push_back(std::make_unique<ScriptedNode>(std::to_string(i), results[i], journal));
    return list;
}

// "[SUCCESS, RUNNING]"
inline std::string Describe(const std::vector<BehaviourTree::NodeState>& states) {
    std::string text = "[";
    for (std::size_t i = 0; i < states.size(); ++i) text += (i ? ", " : "") + std::string{EnumName(states[i])};
    return text + "]";
}

}  // namespace test
