#pragma once

#include <string>
#include <string_view>

namespace engine {

// An exclusive hold on a folder for as long as the object lives: an advisory lock (flock) on
// a lock file in it. The system lets go of it when the process ends, however it ends, so a
// game that was killed never leaves its folder held.
class FolderLock {
public:
    static constexpr std::string_view FILE_NAME = "arena.lock";

    enum class State {
        Held,          // this process holds the folder
        HeldByAnother, // another process does: Holder() says which
        Unlockable,    // the folder cannot be locked (no folder, no permission, no locks there): Reason() says why
    };

    // Tries once, without waiting. `holder` tells whoever is refused who holds the folder; it
    // is written into the lock file, whose name stays in the folder when the lock goes.
    FolderLock(const std::string& folder, const std::string& holder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State GetState() const { return _state; }
    // What the holder wrote of itself; empty when it has not written it yet.
    const std::string& Holder() const { return _holder; }
    const std::string& Reason() const { return _reason; }

private:
    int _fd = -1;
    State _state = State::Unlockable;
    std::string _holder;
    std::string _reason;
};

}  // namespace engine
