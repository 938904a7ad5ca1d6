#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "Data/SaveData.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "support/ForgetScene.h"

class UIPanel;

// Which data a test plays: the small authored data of tests/data/world, or what ships.
enum class WorldData { Small, Shipped };

// A test's own asset and data folders: the shipped scene and templates with, unless the
// shipped data is asked for, the data of tests/data/world laid over them; the persistent data
// folder points at the test's folder.
class TestAssets {
public:
    explicit TestAssets(WorldData data = WorldData::Small);
    const std::filesystem::path& AssetsFolder() const { return _assets; }
    const std::filesystem::path& DataFolder() const { return _data; }
    std::filesystem::path SaveFile() const { return _data / "PlayerData"; }
    void WriteSave(const std::string& json) const;
    // Lays a file over the world's data, as the test's own authored data.
    void Author(const std::string& relativePath, const std::string& text) const;

private:
    std::filesystem::path _assets;
    std::filesystem::path _data;
};

// The arena scene on small authored data: the shipped scene and templates with the data of
// tests/data/world laid over them, a persistent data folder of its own, a fixed dt of 1/60 s.
class TestWorld : public TestAssets {
public:
    static constexpr float DT = 1.0f / 60.0f;

    explicit TestWorld(WorldData data = WorldData::Small);
    ~TestWorld();

    // Creation and enabling in scene order; Start comes with the first frame.
    void Load();
    void Tick(int frames = 1);
    void RunFor(float seconds);
    // Frames until the condition holds; false when it did not within the time.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds);

    engine::Engine& Engine() { return _engine; }
    engine::Scene& Scene() { return _engine.GetScene(); }
    engine::LogCapture& Log() { return _log; }
    SaveData& Save();
    UIPanel* OpenPanel();
    // Presses the open panel's action button through the button itself.
    void PressPanel();

private:
    ForgetScene _forget;
    engine::LogCapture _log;
    engine::Engine _engine;
};
