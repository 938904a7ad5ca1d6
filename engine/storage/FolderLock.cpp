#include "engine/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/storage/Storage.h"

namespace engine {
namespace {

// A folder the process may not write in still locks through a lock file that is there.
int OpenLockFile(const std::string& path) {
    constexpr int FLAGS = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | FLAGS, 0644);
    if (fd >= 0 || (errno != EACCES && errno != EROFS)) return fd;
    const int error = errno;
    const int readOnly = ::open(path.c_str(), O_RDONLY | FLAGS);
    if (readOnly < 0) errno = error;
    return readOnly;
}

// Only for whoever is refused to read: a failure to write it (a read-only file, a full disk)
// leaves the lock as good.
void TellHolder(int fd, const std::string& holder) {
    const std::string line = holder + "\n";
    if (::ftruncate(fd, 0) != 0) return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, line.data(), line.size(), 0);
}

std::string ReadHolder(int fd) {
    char text[512];
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    std::string holder{text, static_cast<std::size_t>(got > 0 ? got : 0)};
    if (const auto end = holder.find('\n'); end != std::string::npos) holder.resize(end);
    return holder;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, const std::string& holder) {
    const std::string path = Storage::Combine(folder, std::string{FILE_NAME});
    const int fd = OpenLockFile(path);
    if (fd < 0) {
        _reason = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            _state = State::HeldByAnother;
            _holder = ReadHolder(fd);
        } else {
            _reason = "cannot lock " + path + ": " + std::strerror(error);
        }
        ::close(fd);
        return;
    }
    _fd = fd;
    _state = State::Held;
    TellHolder(fd, holder);
}

FolderLock::~FolderLock() {
    // The file stays: removing it would let a game that opened it meanwhile lock a file that
    // the next game no longer finds.
    if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
