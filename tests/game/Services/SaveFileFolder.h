#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "engine/writer/FileWriter.h"
#include "support/TempFolder.h"

// A fresh persistent data folder for one test, removed afterwards. What it tells of the folder
// holds once the saves asked for so far have landed.
class SaveFileFolder {
public:
    SaveFileFolder() { engine::Storage::SetPersistentDataPath(_folder.Path()); }
    ~SaveFileFolder() { engine::Storage::SetWriteStageHook({}); }

    const std::string& Path() const { return _folder.Path(); }
    std::string File(const std::string& name = "PlayerData") const {
        return (std::filesystem::path{Path()} / name).string();
    }

    bool Exists(const std::string& name = "PlayerData") const {
        Landed();
        return std::filesystem::exists(File(name));
    }

    std::string Read(const std::string& name = "PlayerData") const {
        Landed();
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
        Landed();
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Waits for the saves still on their way.
    static void Landed() {
        if (engine::Engine::HasCurrent()) engine::Engine::Current().System<engine::FileWriter>().Wait();
    }

private:
    TempFolder _folder{"arena-save"};
};
