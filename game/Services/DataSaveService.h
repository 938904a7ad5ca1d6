#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/AssetError.h"
#include "engine/resources/AssetReader.h"
#include "engine/resources/Json.h"
#include "engine/storage/Storage.h"
#include "engine/writer/FileWriter.h"

// A save file that cannot be taken as it is goes aside under its name and this, then a number.
inline constexpr std::string_view DAMAGED_FILE_SUFFIX = ".damaged-";

// Keeps one record in memory and persists it as a JSON text file, on request and, while
// auto-saving is on, after every interval of game time. T offers `engine::Json ToJson() const`
// and `static T FromJson(const engine::AssetReader&)`, which throws engine::AssetError for
// JSON that cannot be taken as a T at all.
//
// Nothing the player saved is lost: a file that cannot be read or taken as a record is moved
// aside, never written over; where it cannot be moved, nothing is saved in this run. The text
// of a save is made at once and written by the engine's FileWriter; a failed write is one
// error line, the file in place stays as it was, and the next save tries again.
template <typename T>
class DataSaveService {
public:
    DataSaveService(bool autoSave, int saveInterval, std::string saveFilePath)
        : _autoSave(autoSave), _saveFilePath(std::move(saveFilePath)), _saveTimerInterval(saveInterval) {}

    // A pending auto-save wait must never resume into a destroyed service.
    ~DataSaveService() { _cts.Cancel(); }

    DataSaveService(const DataSaveService&) = delete;
    DataSaveService& operator=(const DataSaveService&) = delete;

    // The one live record, changed in place by its readers; none before Initialize. Valid
    // until the next Initialize or SetData.
    T* Data() const { return _data.get(); }

    // False once a save file was found that can be neither read nor moved aside.
    bool SavingAllowed() const { return !_savingRefused; }

    void Initialize(bool& isDataFound) {
        _data = std::make_unique<T>();
        LoadData(isDataFound);
        if (_autoSave) AutoSave();
    }

    // Without a record there is nothing to write: "null" would replace good progress.
    void Save() {
        if (!Writable()) return;
        Writer().Write(_saveFilePath, _data->ToJson().dump(4), [](const engine::FileWriter::Outcome& failure) {
            if (failure) engine::Log::Error(WriteFailureLine(*failure));
        });
    }

    // Saves and waits until the file has landed: what this write's failure was, or none.
    // Earlier writes still on their way are reported as usual.
    engine::FileWriter::Outcome SaveAndWait() {
        engine::FileWriter::Outcome outcome;
        if (!Writable()) return outcome;
        Writer().Write(_saveFilePath, _data->ToJson().dump(4),
                       [&outcome](const engine::FileWriter::Outcome& failure) { outcome = failure; });
        Writer().Wait();
        return outcome;
    }

    void SetData(T saveData) { _data = std::make_unique<T>(std::move(saveData)); }

    void StartAutoSave() {
        _autoSave = true;
        _cts = engine::CancellationTokenSource{};
        AutoSave();
    }

    void StopAutoSave() {
        _autoSave = false;
        _cts.Cancel();
    }

    static std::string WriteFailureLine(const std::string& failure) {
        return "Cannot save the progress: " + failure +
               "; the last saved file stays as it was, the next save tries again";
    }

private:
    static engine::FileWriter& Writer() { return engine::Engine::Current().System<engine::FileWriter>(); }

    bool Writable() const { return _data && !_savingRefused; }

    // Sets isDataFound only when the file held a record.
    void LoadData(bool& isDataFound) {
        _data = std::make_unique<T>();
        isDataFound = false;
        std::optional<std::string> text;
        try {
            text = engine::Storage::ReadAllText(_saveFilePath);
        } catch (const std::exception& e) {
            KeepAside(std::string{"Unreadable save file: "} + e.what());
            return;
        }
        if (!text || IsBlank(*text)) return;
        try {
            const engine::Json json = engine::ParseJson(*text, _saveFilePath);
            _data = std::make_unique<T>(T::FromJson(engine::AssetReader{json, _saveFilePath}));
            isDataFound = true;
        } catch (const engine::AssetError& e) {
            KeepAside(std::string{"Damaged save file "} + e.what());
        }
    }

    // The game goes on as without a file; the file is kept for whoever wants it back.
    void KeepAside(const std::string& problem) {
        std::string reason;
        if (const std::optional<std::string> keptAs = MoveAside(_saveFilePath, reason)) {
            engine::Log::Error(problem + "; kept as " + *keptAs + ", starting without save data");
            return;
        }
        _savingRefused = true;
        engine::Log::Error(problem + "; it cannot be moved aside (" + reason +
                           "), so the game starts without save data and saves nothing in this run");
    }

    engine::FireAndForget AutoSave() {
        while (_autoSave) {
            co_await engine::Delay(static_cast<float>(_saveTimerInterval), _cts.Token());
            Save();
        }
    }

    // Empty text, possibly with a byte-order mark or whitespace, holds no record.
    static bool IsBlank(std::string_view text) {
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
    }

    // Renames the file (or whatever stands at its name) to the first free "<file>.damaged-<n>"
    // beside it; none, with the reason, when the folder does not allow it.
    static std::optional<std::string> MoveAside(const std::string& path, std::string& reason) {
        namespace fs = std::filesystem;
        for (int n = 1;; ++n) {
            std::string candidate = path + std::string{DAMAGED_FILE_SUFFIX} + std::to_string(n);
            std::error_code error;
            const fs::file_type type = fs::symlink_status(candidate, error).type();
            if (type != fs::file_type::not_found) {
                if (!error) continue;  // taken
            } else {
                fs::rename(path, candidate, error);
                if (!error) return candidate;
            }
            reason = error.message();
            return std::nullopt;
        }
    }

    bool _autoSave;
    std::string _saveFilePath;
    int _saveTimerInterval;
    engine::CancellationTokenSource _cts;
    std::unique_ptr<T> _data;
    bool _savingRefused = false;
    [[maybe_unused]] bool _isSaveTimerActive = false;  // nothing sets or reads it
};
