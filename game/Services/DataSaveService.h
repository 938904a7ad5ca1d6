#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/log/Log.h"
#include "engine/resources/AssetError.h"
#include "engine/resources/AssetReader.h"
#include "engine/resources/Json.h"
#include "engine/storage/Storage.h"

// Keeps one record in memory and persists it as a JSON text file, on request and, while
// auto-saving is on, after every interval of game time. T offers `engine::Json ToJson() const`
// and `static T FromJson(const engine::AssetReader&)`, which throws engine::AssetError for
// JSON that is not a T.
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

    void Initialize(bool& isDataFound) {
        _data = std::make_unique<T>();
        LoadData(isDataFound);
        if (_autoSave) AutoSave();
    }

    // Writes the whole file through a temporary file, so a failed write keeps the old one.
    // Without a record there is nothing to write: "null" would replace good progress.
    void Save() {
        if (!_data) return;
        engine::Storage::WriteAllText(_saveFilePath, _data->ToJson().dump(4));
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

private:
    // Sets isDataFound only when the file was read; a read failure propagates and leaves it.
    void LoadData(bool& isDataFound) {
        const std::optional<std::string> text = engine::Storage::ReadAllText(_saveFilePath);
        if (!text || IsBlank(*text)) {
            _data = std::make_unique<T>();
            isDataFound = false;
            return;
        }
        std::string problem;
        try {
            const engine::Json json = engine::Json::parse(*text);
            _data = std::make_unique<T>(T::FromJson(engine::AssetReader{json, _saveFilePath}));
            isDataFound = true;
            return;
        } catch (const engine::Json::parse_error& e) {
            problem = _saveFilePath + ": malformed JSON: " + e.what();
        } catch (const engine::AssetError& e) {
            problem = e.what();
        }
        // A damaged file must not stop the game: keep it aside and go on as without one.
        const std::string keptAs = MoveAside(_saveFilePath);
        engine::Log::Error("Damaged save file " + problem + "; kept as " + keptAs + ", starting without save data");
        _data = std::make_unique<T>();
        isDataFound = false;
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

    // Renames the file to the first free "<file>.damaged-<n>" beside it.
    static std::string MoveAside(const std::string& path) {
        for (int n = 1;; ++n) {
            std::string candidate = path + ".damaged-" + std::to_string(n);
            if (std::filesystem::exists(std::filesystem::symlink_status(candidate))) continue;
            std::filesystem::rename(path, candidate);
            return candidate;
        }
    }

    bool _autoSave;
    std::string _saveFilePath;
    int _saveTimerInterval;
    engine::CancellationTokenSource _cts;
    std::unique_ptr<T> _data;
    [[maybe_unused]] bool _isSaveTimerActive = false;  // nothing sets or reads it
};
