/*
 * Reads whole text files, and replaces them by way of a temporary file so that a failed write
 * leaves the old text in place. WriteAllText creates the temporary file, fills, flushes and closes
 * it, then renames it over the target, calling a replaceable hook after each of these steps.
 * FileDescriptor closes whatever an exception leaves open, and FailIo turns errno into the error
 * that callers see. The data path and the hook are shared by the whole process; the mutex guards
 * only the hook.
 */
#include "engine/storage/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace engine {
namespace fs = std::filesystem;
namespace {

// The default is worked out on first use, from the environment as it is then; later changes to the
// variables do not move it.
std::string& DataPath() {
    static std::string path = Storage::DefaultPersistentDataPath();
    return path;
}

std::mutex& HookMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(Storage::WriteStage)>& WriteStageHook() {
    static std::function<void(Storage::WriteStage)> hook;
    return hook;
}

void AfterStage(Storage::WriteStage stage) {
    std::function<void(Storage::WriteStage)> hook;
    {
        std::lock_guard lock{HookMutex()};
        hook = WriteStageHook();
    }
    // Called on a copy with the mutex released, so a hook may itself call SetWriteStageHook
    // without a deadlock.
    if (hook) hook(stage);
}

// Reads errno, so call it straight after the failing call, before anything else can change it.
[[noreturn]] void FailIo(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// Closes on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        // After Close the number is -1. Closing the old number again could hit a file that another
        // thread has opened since.
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _fd; }
    // Closes now, so the caller sees the error a late write-back reports.
    int Close() { return ::close(std::exchange(_fd, -1)); }

private:
    int _fd;
};

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

void WriteFully(int fd, const std::string& text, const std::string& path) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            FailIo("Cannot write", path);
        }
        // One write may take fewer bytes than asked: if 60 of 100 went out, the next round starts
        // at byte 60 with 40 left.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

std::string ReadFully(int fd, std::size_t size, const std::string& path) {
    std::string text;
    // The size only saves reallocations; the loop below reads to the end of the file whatever
    // length was expected.
    text.reserve(size);
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            FailIo("Cannot read", path);
        }
        if (got == 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
        // The file may grow while it is read.
        if (text.size() > Storage::MAX_TEXT_BYTES)
            throw std::runtime_error("Cannot read " + path + ": it is larger than " +
                                     std::to_string(Storage::MAX_TEXT_BYTES) + " bytes");
    }
}

void CreateFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error && !fs::is_directory(folder, error)) error = std::make_error_code(std::errc::not_a_directory);
    if (error) throw std::runtime_error("Cannot create the folder " + folder.string() + ": " + error.message());
}

// A new file that nobody else holds: whatever lies at the name (a stale temporary file, a
// planted link) is removed first, and a link that appears meanwhile is never followed.
int CreateExclusive(const std::string& path) {
    constexpr int FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    // The first pass may find the name taken and remove what is there, the second then creates the
    // file. A name taken yet again is a failure rather than an endless race.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.c_str(), FLAGS, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) break;
    }
    FailIo("Cannot create", path);
}

// Makes the rename itself durable, so a power loss cannot bring the old file back.
void SyncFolder(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path{"."};
    FileDescriptor fd{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // A failure here is not reported: the new file is already in place under its name.
    if (fd.Get() >= 0) ::fsync(fd.Get());
}

}  // namespace

const std::string& Storage::PersistentDataPath() { return DataPath(); }

void Storage::SetPersistentDataPath(std::string path) { DataPath() = std::move(path); }

std::string Storage::DefaultPersistentDataPath() {
    // A variable set to nothing counts as unset. With only HOME=/home/me the result is
    // /home/me/.local/share/arena.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return Combine(xdg, "arena");
    if (const char* home = std::getenv("HOME"); home && *home) return Combine(Combine(home, ".local/share"), "arena");
    return "arena-data";
}

std::string Storage::Combine(const std::string& folder, const std::string& name) {
    return (fs::path{folder} / name).string();
}

bool Storage::DirectoryExists(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

void Storage::DeleteOwnFolder(const std::string& path, const std::function<bool(const std::string&)>& isOwn) {
    std::error_code error;
    // Entries are gathered first and deleted only after the whole listing has passed, so one
    // foreign name leaves the folder untouched.
    std::vector<fs::path> files;
    for (fs::directory_iterator it{path, error}, end; !error && it != end; it.increment(error)) {
        // A symbolic link to a folder does not count as a folder; if its name is accepted, the
        // link goes and its target stays.
        const bool folder = it->is_directory(error) && !it->is_symlink(error);
        if (folder || !isOwn(it->path().filename().string()))
            throw std::runtime_error(path + " holds " + it->path().string() + (folder ? ", a folder" : "") +
                                     ", which is not the game's; nothing was deleted");
        files.push_back(it->path());
    }
    if (error) throw std::runtime_error("Cannot read the folder " + path + ": " + error.message());
    for (const fs::path& file : files)
        if (!fs::remove(file, error) && error)
            throw std::runtime_error("Cannot delete " + file.string() + ": " + error.message());
    // "." and "dir/" name the folder too, but cannot be removed under those names.
    fs::path folder = fs::absolute(path, error).lexically_normal();
    // "/x/saves/" has no filename after its last slash; its parent path is "/x/saves", the same
    // folder.
    if (!folder.has_filename()) folder = folder.parent_path();
    // This removes only an empty folder, so a file added since the listing makes it fail instead
    // of being lost.
    if (!error) fs::remove(folder, error);
    if (error) throw std::runtime_error("Cannot delete the folder " + path + ": " + error.message());
}

std::optional<std::string> Storage::ReadAllText(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before the check of
    // the file's kind can refuse it.
    FileDescriptor fd{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (fd.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG) return std::nullopt;
        FailIo("Cannot read", path);
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0) FailIo("Cannot read", path);
    if (!S_ISREG(status.st_mode)) throw std::runtime_error("Cannot read " + path + ": it is " + KindOf(status.st_mode));
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size > MAX_TEXT_BYTES)
        throw std::runtime_error("Cannot read " + path + ": it holds " + std::to_string(size) + " bytes, more than " +
                                 std::to_string(MAX_TEXT_BYTES));
    return ReadFully(fd.Get(), size, path);
}

void Storage::WriteAllText(const std::string& path, const std::string& text) {
    const fs::path target{path};
    if (target.has_parent_path()) CreateFolder(target.parent_path());
    const std::string temporary = TemporaryPath(path);
    FileDescriptor fd{CreateExclusive(temporary)};
    try {
        AfterStage(WriteStage::TemporaryOpened);
        WriteFully(fd.Get(), text, temporary);
        AfterStage(WriteStage::TemporaryWritten);
        // The flush must come before the rename; otherwise a power loss could leave the target's
        // name on a file whose text never reached the disk.
        if (::fsync(fd.Get()) != 0) FailIo("Cannot flush", temporary);
        AfterStage(WriteStage::TemporaryFlushed);
        if (fd.Close() != 0) FailIo("Cannot close", temporary);
        AfterStage(WriteStage::TemporaryClosed);
        if (::rename(temporary.c_str(), path.c_str()) != 0) FailIo("Cannot replace", path);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // From here the new text is in place, so an exception from the last hook call reaches the
    // caller with the file already replaced.
    SyncFolder(target);
    AfterStage(WriteStage::Replaced);
}

void Storage::SetWriteStageHook(std::function<void(WriteStage)> hook) {
    std::lock_guard lock{HookMutex()};
    WriteStageHook() = std::move(hook);
}

}  // namespace engine
