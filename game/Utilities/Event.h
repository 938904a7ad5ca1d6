#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

// An event slot: handlers are called synchronously in subscription order. A raise calls the
// handlers subscribed when it began; changes made during a raise count from the next one.
// A handler is a receiving object with one of its methods, or a free function.
//
// Every event starts with its preset handler, which does nothing and can never be removed;
// it is not stored, so a raise without subscriptions calls nothing at all. An event needs
// no dynamic initialisation, so it is usable before any other static object is built.
template <typename... Args>
class Event {
public:
    constexpr Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <auto Method, typename C>
    void Subscribe(C* receiver) {
        Add({receiver, &CallMethod<Method, C>, &Tag<Method>::Id});
    }
    template <auto Method, typename C>
    void Unsubscribe(C* receiver) {
        Remove({receiver, nullptr, &Tag<Method>::Id});
    }
    template <auto Function>
    void Subscribe() {
        Add({nullptr, &CallFunction<Function>, &Tag<Function>::Id});
    }
    template <auto Function>
    void Unsubscribe() {
        Remove({nullptr, nullptr, &Tag<Function>::Id});
    }

    // A handler that throws stops the raise; the exception reaches the raiser.
    void Raise(Args... args) const {
        if (!_handlers) return;
        // Holding the list keeps it unchanged for this raise; a change made meanwhile copies it.
        const std::shared_ptr<const List> handlers = _handlers;
        for (const Handler& h : *handlers) h.Call(h.Receiver, args...);
    }

    // The subscriptions; the preset handler is not counted.
    std::size_t HandlerCount() const { return _handlers ? _handlers->size() : 0; }

private:
    struct Handler {
        void* Receiver;
        void (*Call)(void*, Args...);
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
        if (!_handlers)
            _handlers = std::make_shared<List>();
        else if (_handlers.use_count() > 1)
            _handlers = std::make_shared<List>(*_handlers);
        return *_handlers;
    }
    void Add(const Handler& handler) { Writable().push_back(handler); }
    // Removes the most recent equal subscription, if there is one.
    void Remove(const Handler& handler) {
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
