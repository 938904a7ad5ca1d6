#pragma once

#include <any>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "engine/core/TypeName.h"

// A static registry of one object per type, filled once at start-up by the composition root.
// The key is the type named at registration, not the object's run-time type.
class ServiceLocator {
public:
    ServiceLocator() = delete;

    // Registers an object that lives elsewhere (a scene component, a settings group).
    template <typename T>
    static void Register(T* instance) {
        auto& services = Services();
        if (services.contains(typeid(T)))
            throw std::logic_error("Service of type " + engine::SimpleTypeName<T>() + " is already registered.");
        services.emplace(typeid(T), instance);
    }

    // Registers an object the registry keeps for the whole run.
    template <typename T>
    static void Register(std::unique_ptr<T> instance) {
        Register<T>(instance.get());
        Owned().push_back(std::shared_ptr<T>{std::move(instance)});
    }

    template <typename T>
    static T* Resolve() {
        auto& services = Services();
        auto found = services.find(typeid(T));
        if (found == services.end())
            throw std::logic_error("No singleton service of type " + engine::SimpleTypeName<T>() + " is registered.");
        return std::any_cast<T*>(found->second);
    }

private:
    static std::unordered_map<std::type_index, std::any>& Services() {
        static std::unordered_map<std::type_index, std::any> services;
        return services;
    }
    static std::vector<std::shared_ptr<void>>& Owned() {
        static std::vector<std::shared_ptr<void>> owned;
        return owned;
    }
};
