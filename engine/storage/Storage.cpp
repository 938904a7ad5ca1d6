#include "engine/storage/Storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string& DataPath() {
    static std::string path = Storage::DefaultPersistentDataPath();
    return path;
}

std::function<void(Storage::WriteStage)>& WriteStageHook() {
    static std::function<void(Storage::WriteStage)> hook;
    return hook;
}

void AfterStage(Storage::WriteStage stage) {
    if (const auto& hook = WriteStageHook()) hook(stage);
}

[[noreturn]] void FailIo(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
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
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// Makes the rename itself durable, so a power loss cannot bring the old file back.
void SyncFolder(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path{"."};
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

const std::string& Storage::PersistentDataPath() { return DataPath(); }

void Storage::SetPersistentDataPath(std::string path) { DataPath() = std::move(path); }

std::string Storage::DefaultPersistentDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return Combine(xdg, "arena");
    if (const char* home = std::getenv("HOME"); home && *home) return Combine(Combine(home, ".local/share"), "arena");
    return "arena-data";
}

std::string Storage::Combine(const std::string& folder, const std::string& name) {
    return (fs::path{folder} / name).string();
}

bool Storage::FileExists(const std::string& path) { return fs::is_regular_file(path); }

bool Storage::DirectoryExists(const std::string& path) { return fs::is_directory(path); }

void Storage::DeleteDirectory(const std::string& path) { fs::remove_all(path); }

std::optional<std::string> Storage::ReadAllText(const std::string& path) {
    if (!fs::exists(path)) return std::nullopt;
    if (fs::is_directory(path)) throw std::runtime_error("Cannot read " + path + ": it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) FailIo("Cannot read", path);
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) FailIo("Cannot read", path);
    return text.str();
}

void Storage::WriteAllText(const std::string& path, const std::string& text) {
    const fs::path target{path};
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) FailIo("Cannot create", temporary);
    try {
        AfterStage(WriteStage::TemporaryOpened);
        WriteFully(fd, text, temporary);
        AfterStage(WriteStage::TemporaryWritten);
        if (::fsync(fd) != 0) FailIo("Cannot flush", temporary);
        AfterStage(WriteStage::TemporaryFlushed);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        FailIo("Cannot close", temporary);
    }
    try {
        AfterStage(WriteStage::TemporaryClosed);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        FailIo("Cannot replace", path);
    }
    SyncFolder(target);
    AfterStage(WriteStage::Replaced);
}

void Storage::SetWriteStageHook(std::function<void(WriteStage)> hook) { WriteStageHook() = std::move(hook); }

}  // namespace engine
