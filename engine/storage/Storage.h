#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The app's persistent data folder and whole-file text I/O.
class Storage {
public:
    // No text file the engine reads is anywhere near this; a larger one is not what it expects.
    static constexpr std::size_t MAX_TEXT_BYTES = 16u << 20;

    // $XDG_DATA_HOME/arena, else ~/.local/share/arena, unless set.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static std::string DefaultPersistentDataPath();

    static std::string Combine(const std::string& folder, const std::string& name);
    static bool DirectoryExists(const std::string& path);

    // Deletes a folder that holds nothing but files `isOwn` accepts by name, then the folder.
    // Anything else in it (a folder, or a file of another name) is an error naming it, and
    // then nothing is deleted; so is a failure of the deletion itself.
    static void DeleteOwnFolder(const std::string& path, const std::function<bool(const std::string&)>& isOwn);

    // The whole file, or none when there is no file at the path (a missing folder on the way,
    // or a name too long for one, holds none either). Anything but a regular file, a file larger
    // than MAX_TEXT_BYTES and every read failure throw a runtime_error naming the path. Never
    // waits on a pipe or a device.
    static std::optional<std::string> ReadAllText(const std::string& path);

    // Writes to a temporary file beside the target, flushes it and renames it over the target,
    // so a crash or a full disk leaves the old file or the new one, never a broken one.
    // Creates the folder when it is missing. The temporary file is always made anew: a file or
    // link left at its name is removed, never written through.
    static void WriteAllText(const std::string& path, const std::string& text);

    // The name of the temporary file WriteAllText uses for `path`.
    static std::string TemporaryPath(const std::string& path) { return path + ".tmp"; }

    // The stages of WriteAllText, in the order they happen.
    enum class WriteStage { TemporaryOpened, TemporaryWritten, TemporaryFlushed, TemporaryClosed, Replaced };

    // Test seam: called after each stage of WriteAllText, on the thread that writes. A hook that
    // throws stands for a crash or an I/O failure at that point; the write stops there and the
    // exception goes on.
    static void SetWriteStageHook(std::function<void(WriteStage)> hook);
};

}  // namespace engine
