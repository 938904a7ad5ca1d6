#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/memory/Arena.h"

namespace engine {

// The base of a component type whose enabled members are kept in a list as they enable and
// disable, so that a service that visits them every frame neither searches the scene nor
// allocates. A component derives from Roster<Itself>; an override of OnEnable or OnDisable
// calls the base's.
template <typename T>
class Roster : public Component {
public:
    // In the order they were enabled.
    static const std::vector<T*>& Members() { return List(); }

protected:
    ~Roster() override { Withdraw(); }

    void OnEnable() override { Enlist(); }
    void OnDisable() override { Withdraw(); }

private:
    void Enlist() {
        const ArenaScope shared{nullptr};
        _member = static_cast<T*>(this);
        List().push_back(_member);
    }
    void Withdraw() {
        if (_member) std::erase(List(), std::exchange(_member, nullptr));
    }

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
    // Taken while the whole object lives: once a base's destructor runs, it is no longer a T.
    T* _member = nullptr;
};

}  // namespace engine
