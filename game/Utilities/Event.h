#pragma once

#include <cstddef>

#include "engine/core/Signal.h"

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
        _handlers.template Add<Method>(receiver);
    }
    // Removes the most recent equal subscription, if there is one.
    template <auto Method, typename C>
    void Unsubscribe(C* receiver) {
        _handlers.template Remove<Method>(receiver);
    }
    template <auto Function>
    void Subscribe() {
        _handlers.template Add<Function>();
    }
    template <auto Function>
    void Unsubscribe() {
        _handlers.template Remove<Function>();
    }

    // A handler that throws stops the raise; the exception reaches the raiser.
    void Raise(Args... args) const { _handlers.Call(args...); }

    // The subscriptions; the preset handler is not counted.
    std::size_t HandlerCount() const { return _handlers.Count(); }

    // Drops every subscription, for a process that plays one scene after another.
    void Clear() { _handlers.Clear(); }

private:
    engine::Signal<Args...> _handlers;
};
