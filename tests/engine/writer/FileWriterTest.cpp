#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "engine/writer/FileWriter.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

namespace {

using engine::Storage;

// Holds the writer thread inside its first write until released, as a slow disk would.
class SlowDisk {
public:
    SlowDisk() {
        Storage::SetWriteStageHook([this](Storage::WriteStage stage) {
            if (stage != Storage::WriteStage::TemporaryWritten) return;
            std::unique_lock lock{_mutex};
            ++_writes;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _released; });
        });
    }
    ~SlowDisk() {
        Release();
        Storage::SetWriteStageHook({});
    }
    void WaitForAWrite() {
        std::unique_lock lock{_mutex};
        _changed.wait(lock, [this] { return _writes > 0; });
    }
    void Release() {
        std::lock_guard lock{_mutex};
        _released = true;
        _changed.notify_all();
    }
    int Writes() {
        std::lock_guard lock{_mutex};
        return _writes;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _writes = 0;
    bool _released = false;
};

// Saves that come faster than the disk takes them never pile up: of those that wait, only the
// newest is written, and only its caller hears of it.
TEST(FileWriter, OfTheWritesThatWaitForOneFileOnlyTheNewestIsWritten) {
    TempFolder folder{"arena-writer"};
    const std::string file = folder.Path() + "/PlayerData";
    const std::string other = folder.Path() + "/Other";
    engine::Engine engine;
    engine::FileWriter& writer = engine.System<engine::FileWriter>();
    SlowDisk disk;
    std::vector<int> reported;
    const auto report = [&reported](int n) {
        return [&reported, n](const engine::FileWriter::Outcome&) { reported.push_back(n); };
    };

    writer.Write(file, "0", report(0));
    disk.WaitForAWrite();  // the first is in hand; the rest wait
    for (int n = 1; n <= 50; ++n) writer.Write(file, std::to_string(n), report(n));
    writer.Write(other, "other", report(100));
    disk.Release();
    writer.Wait();

    EXPECT_EQ(disk.Writes(), 3);
    EXPECT_EQ(ReadText(file), "50");
    EXPECT_EQ(ReadText(other), "other");
    EXPECT_EQ(reported, (std::vector<int>{0, 50, 100}));
}

}  // namespace
