#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// The app's persistent data folder and whole-file text I/O.
class Storage {
public:
    // $XDG_DATA_HOME/arena, else ~/.local/share/arena, unless set.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static std::string DefaultPersistentDataPath();

    static std::string Combine(const std::string& folder, const std::string& name);
    static bool FileExists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    static void DeleteDirectory(const std::string& path);  // recursive

    // The whole file, or none when it does not exist; other failures throw.
    static std::optional<std::string> ReadAllText(const std::string& path);

    // Writes to a temporary file beside the target, flushes it and renames it over the target,
    // so a crash or a full disk leaves the old file or the new one, never a broken one.
    // Creates the folder when it is missing.
    static void WriteAllText(const std::string& path, const std::string& text);

    // The stages of WriteAllText, in the order they happen.
    enum class WriteStage { TemporaryOpened, TemporaryWritten, TemporaryFlushed, TemporaryClosed, Replaced };

    // Test seam: called after each stage of WriteAllText. A hook that throws stands for a crash
    // or an I/O failure at that point; the write stops there and the exception goes on.
    static void SetWriteStageHook(std::function<void(WriteStage)> hook);
};

}  // namespace engine
