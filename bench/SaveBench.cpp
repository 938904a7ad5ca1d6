#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ArenaRun.h"
#include "Data/SaveData.h"
#include "GameRun.h"
#include "Services/DataSaveService.h"
#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "engine/writer/FileWriter.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

// Keeps the disk busy as another app would: writes a large file and flushes it, over and over.
class BusyDisk {
public:
    explicit BusyDisk(const std::filesystem::path& folder)
        : _file((folder / "busy").string()), _thread([this] {
              const std::vector<char> block(1 << 20, 'x');
              const int fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
              for (int n = 0; !_stop; ++n) {
                  if (n % 64 == 0) ::lseek(fd, 0, SEEK_SET);
                  if (::write(fd, block.data(), block.size()) < 0) break;
                  ::fdatasync(fd);
              }
              ::close(fd);
          }) {}
    ~BusyDisk() {
        _stop = true;
        _thread.join();
    }

private:
    std::string _file;
    std::atomic<bool> _stop = false;
    std::thread _thread;
};

// A save service on a folder of its own, while the disk is busy.
struct SaveFrame {
    SaveFrame() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        bool found = false;
        service.Initialize(found);
        service.Data()->TotalDefeatedEnemiesNumber = 77;
    }
    ~SaveFrame() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder = std::filesystem::temp_directory_path() / "arena-bench-save";
    engine::Engine engine;
    DataSaveService<SaveData> service{false, 5, (folder / "PlayerData").string()};
    BusyDisk busy{folder};
};

// The main thread's part of a frame that saves: the text is made and handed to the writer.
// Saves come seconds apart in play, so each one finds the writer idle.
void BM_SaveFrame(benchmark::State& state) {
    SaveFrame frame;
    for (auto _ : state) {
        frame.service.Save();
        frame.engine.Tick(DT);
        state.PauseTiming();
        frame.engine.System<engine::FileWriter>().Wait();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveFrame)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

// The same frame when the file is written, flushed and renamed on the main thread, as before
// the background writer: what the writer takes off the frame.
void BM_SaveFrameWritingOnTheMainThread(benchmark::State& state) {
    SaveFrame frame;
    const std::string path = (frame.folder / "PlayerData").string();
    for (auto _ : state) {
        engine::Storage::WriteAllText(path, frame.service.Data()->ToJson().dump(4));
        frame.engine.Tick(DT);
    }
}
BENCHMARK(BM_SaveFrameWritingOnTheMainThread)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

// Three levels of the shipped game, played as fast as they come, on a disk that takes 0.1 s for
// each flush: the time until the run has quit and its last save has landed, and how many
// files it wrote on the way. Each save replaces the whole file, so the writer need not write
// the saves the game made while it was busy.
void BM_ThreeLevelsOnASlowDisk(benchmark::State& state) {
    std::atomic<int> writes = 0;
    engine::Storage::SetWriteStageHook([&writes](engine::Storage::WriteStage stage) {
        if (stage == engine::Storage::WriteStage::TemporaryFlushed)
            std::this_thread::sleep_for(std::chrono::milliseconds{100});
        if (stage == engine::Storage::WriteStage::Replaced) ++writes;
    });
    for (auto _ : state) {
        const bench::ArenaRun run;
        RunOptions options;
        options.AssetsFolder = ARENA_ASSETS_DIR;
        options.Quiet = true;
        std::ostringstream out;
        const volatile std::sig_atomic_t stop = 0;
        if (GameRun{options, out, out}.Run(stop) != 0) state.SkipWithError(out.str().c_str());
    }
    engine::Storage::SetWriteStageHook({});
    state.counters["writes per run"] = benchmark::Counter(writes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThreeLevelsOnASlowDisk)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
