/*
 * Sets up a game world on private copies of the assets and drives it in fixed steps. TestAssets
 * prepares the folders and points storage at them; TestWorld builds on it, assembles and loads the
 * scene, then advances the engine by DT per tick. Extra assets and saves are written into the
 * test's own folders, so the source assets stay as they are.
 */
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameElements/UI/UIPanel.h"
#include "Scene/ArenaScene.h"
#include "Services/SaveSystem.h"
#include "Utilities/ServiceLocator.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

TestAssets::TestAssets(WorldData data) {
    // One folder each, so that assets a test still uses are never replaced by the next ones.
    static int made = 0;
    // The counter runs for the whole process, giving world-1, world-2 and so on.
    const fs::path root = TestFolder() / ("world-" + std::to_string(++made));
    _assets = root / "assets";
    _data = root / "data";
    fs::create_directories(_assets);
    fs::copy(ARENA_ASSETS_DIR, _assets, fs::copy_options::recursive);
    // The small world is laid over the full assets, replacing files of the same name; without
    // overwrite_existing the copy would throw at the first one.
    if (data == WorldData::Small)
        fs::copy(fs::path{ARENA_TEST_DATA_DIR} / "world", _assets,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // This setting is static, so the TestAssets made last decides it. The folder itself is only
    // created by WriteSave.
    engine::Storage::SetPersistentDataPath(_data.string());
}

TestWorld::TestWorld(WorldData data) : TestAssets(data) {
    _engine.System<engine::NavigationSystem>().SetWaitForBuilds(true);
}
TestWorld::~TestWorld() = default;

void TestWorld::Load() {
    ArenaScene::Assemble(Scene(), AssetsFolder().string());
    Scene().Load();
}

void TestWorld::Tick(int frames) {
    for (int i = 0; i < frames; ++i) _engine.Tick(DT);
}

void TestWorld::RunFor(float seconds) {
    // The slack absorbs rounding in the summed time. With steps of 0.25, a second takes four
    // ticks; a sum of 0.9999999 would otherwise cost a fifth.
    const double end = _engine.GetClock().GameTime() + seconds - 1e-6;
    while (_engine.GetClock().GameTime() < end) _engine.Tick(DT);
}

bool TestWorld::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    const double end = _engine.GetClock().GameTime() + maxSeconds;
    // Tested before the first tick and after each one, so a condition that already holds costs no
    // time, and one met by the last tick still counts.
    while (!condition()) {
        if (_engine.GetClock().GameTime() >= end) return false;
        _engine.Tick(DT);
    }
    return true;
}

SaveData& TestWorld::Save() { return *ServiceLocator::Resolve<SaveSystem>()->Data(); }

UIPanel* TestWorld::OpenPanel() {
    UIPanel* open = nullptr;
    // With several panels the last one found wins; with none the result is null.
    for (UIPanel* panel : Scene().FindObjectsOfType<UIPanel>()) open = panel;
    return open;
}

void TestWorld::PressPanel() {
    UIPanel* panel = OpenPanel();
    // ASSERT macros return from this function only, so the calling test goes on after a failure.
    ASSERT_NE(panel, nullptr) << "no panel is open";
    ASSERT_TRUE(panel->ActionButton()->Press());
}

void TestAssets::WriteSave(const std::string& json) const {
    fs::create_directories(_data);
    std::ofstream(SaveFile()) << json;
}

void TestAssets::Author(const std::string& relativePath, const std::string& text) const {
    const fs::path file = _assets / relativePath;
    fs::create_directories(file.parent_path());
    // Replaces an existing asset of that path completely.
    std::ofstream(file) << text;
}
