#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/memory/Arena.h"

namespace engine {

// A list of handlers called synchronously in the order they were added. A call reaches the
// handlers present when it began; changes made meanwhile count from the next call. A handler
// is a receiving object with one of its methods, or a free function; removing one removes
// the most recent equal handler.
template <typename... Args>
class Signal {
public:
    constexpr Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    template <auto Method, typename C>
    void Add(C* receiver) {
        Append({receiver, &CallMethod<Method, C>, &Tag<Method>::Id});
    }
    template <auto Method, typename C>
    void Remove(C* receiver) {
        RemoveLast({receiver, nullptr, &Tag<Method>::Id});
    }
    template <auto Function>
    void Add() {
        Append({nullptr, &CallFunction<Function>, &Tag<Function>::Id});
    }
    template <auto Function>
    void Remove() {
        RemoveLast({nullptr, nullptr, &Tag<Function>::Id});
    }

    // A handler that throws stops the call; the exception reaches the caller.
    void Call(Args... args) const {
        if (!_handlers) return;
        // Holding the list keeps it unchanged for this call; a change made meanwhile copies it.
        const std::shared_ptr<const List> handlers = _handlers;
        for (const Handler& h : *handlers) h.Invoke(h.Receiver, args...);
    }

    std::size_t Count() const { return _handlers ? _handlers->size() : 0; }

    // Drops every handler; a call under way still reaches the ones it began with.
    void Clear() { _handlers.reset(); }

private:
    struct Handler {
        void* Receiver;
        void (*Invoke)(void*, Args...);
        const char* Id;  // identity of the method or function
        bool SameAs(const Handler& other) const { return Receiver == other.Receiver && Id == other.Id; }
    };
    using List = std::vector<Handler>;

    // One distinct, writable object per method or function: its address is the identity,
    // which no constant merging can fold with another one.
    template <auto>
    struct Tag {
        static inline char Id = 0;
    };

    template <auto Method, typename C>
    static void CallMethod(void* receiver, Args... args) {
        (static_cast<C*>(receiver)->*Method)(args...);
    }
    template <auto Function>
    static void CallFunction(void*, Args... args) {
        Function(args...);
    }

    List& Writable() {
        // A handler added while an instance is built must not put the list into its arena.
        const ArenaScope owner{ArenaScope::ForOwner(this)};
        if (!_handlers)
            _handlers = std::make_shared<List>();
        else if (_handlers.use_count() > 1)
            _handlers = std::make_shared<List>(*_handlers);
        return *_handlers;
    }
    void Append(const Handler& handler) { Writable().push_back(handler); }
    void RemoveLast(const Handler& handler) {
        if (!_handlers) return;
        for (auto it = _handlers->rbegin(); it != _handlers->rend(); ++it) {
            if (it->SameAs(handler)) {
                const auto index = std::distance(_handlers->begin(), it.base()) - 1;
                List& list = Writable();
                list.erase(list.begin() + index);
                return;
            }
        }
    }

    std::shared_ptr<List> _handlers;
};

}  // namespace engine
