#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/storage/Storage.h"

// A fresh persistent data folder for one test, removed afterwards.
class SaveFileFolder {
public:
    SaveFileFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "arena-save-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        _path = pattern;
        engine::Storage::SetPersistentDataPath(_path);
    }
    ~SaveFileFolder() {
        engine::Storage::SetWriteStageHook({});
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    SaveFileFolder(const SaveFileFolder&) = delete;
    SaveFileFolder& operator=(const SaveFileFolder&) = delete;

    const std::string& Path() const { return _path; }
    std::string File(const std::string& name = "PlayerData") const { return (std::filesystem::path{_path} / name).string(); }

    bool Exists(const std::string& name = "PlayerData") const { return std::filesystem::exists(File(name)); }

    std::string Read(const std::string& name = "PlayerData") const {
        std::ifstream in(File(name), std::ios::binary);
        if (!in) throw std::runtime_error("no file " + File(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void Write(const std::string& text, const std::string& name = "PlayerData") const {
        std::ofstream(File(name), std::ios::binary) << text;
    }

    void Remove(const std::string& name = "PlayerData") const { std::filesystem::remove(File(name)); }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_path)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string _path;
};
