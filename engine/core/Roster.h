#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/memory/Arena.h"

namespace engine {

// The enabled components of one type, kept as they enable and disable, so that a service that
// visits them every frame neither searches the scene nor allocates. A component derives from
// Roster<Itself>, enlists in OnEnable and withdraws in OnDisable and its destructor.
template <typename T>
class Roster {
public:
    // In the order they were enabled.
    static const std::vector<T*>& Members() { return List(); }

protected:
    void Enlist() {
        const ArenaScope shared{nullptr};
        List().push_back(static_cast<T*>(this));
    }
    void Withdraw() { std::erase(List(), static_cast<T*>(this)); }

private:
    static std::vector<T*>& List() {
        // Room for a busy scene from the start, so that play rarely meets a new most.
        static std::vector<T*> list = [] {
            std::vector<T*> room;
            room.reserve(INITIAL_ROOM);
            return room;
        }();
        return list;
    }

    static constexpr std::size_t INITIAL_ROOM = 256;
};

}  // namespace engine
