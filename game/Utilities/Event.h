#pragma once

#include <memory>
#include <vector>

// An event slot: handlers are called synchronously in subscription order. A raise calls the
// handlers subscribed when it began; changes made during a raise count from the next one.
// A handler is a receiving object with one of its methods, or a free function.
template <typename... Args>
class Event {
public:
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

    void Raise(Args... args) const {
        // Holding the list keeps it unchanged for this raise; a change made meanwhile copies it.
        const std::shared_ptr<const List> handlers = _handlers;
        for (const Handler& h : *handlers) h.Call(h.Receiver, args...);
    }

    std::size_t HandlerCount() const { return _handlers->size(); }

private:
    struct Handler {
        void* Receiver;
        void (*Call)(void*, Args...);
        const char* Id;  // identity of the method or function
        bool SameAs(const Handler& other) const { return Receiver == other.Receiver && Id == other.Id; }
    };
    using List = std::vector<Handler>;

    template <auto>
    struct Tag {
        static inline const char Id = 0;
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
        if (_handlers.use_count() > 1) _handlers = std::make_shared<List>(*_handlers);
        return *_handlers;
    }
    void Add(const Handler& handler) { Writable().push_back(handler); }
    void Remove(const Handler& handler) {
        for (auto it = _handlers->rbegin(); it != _handlers->rend(); ++it) {
            if (it->SameAs(handler)) {
                const auto index = std::distance(_handlers->begin(), it.base()) - 1;
                List& list = Writable();
                list.erase(list.begin() + index);
                return;
            }
        }
    }

    std::shared_ptr<List> _handlers = std::make_shared<List>();
};
