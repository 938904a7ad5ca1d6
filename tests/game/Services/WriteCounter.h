#pragma once

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "engine/writer/FileWriter.h"

// Counts the completed writes of Storage::WriteAllText while it lives. The writes land on the
// engine's writer thread; a count is taken once every write asked for so far has ended.
class WriteCounter {
public:
    // Writes asked for before it are not its to count.
    WriteCounter() {
        WaitForWrites();
        engine::Storage::SetWriteStageHook([this](engine::Storage::WriteStage stage) {
            if (stage == engine::Storage::WriteStage::Replaced) ++_count;
        });
    }
    ~WriteCounter() {
        WaitForWrites();
        engine::Storage::SetWriteStageHook({});
    }
    WriteCounter(const WriteCounter&) = delete;
    WriteCounter& operator=(const WriteCounter&) = delete;

    int Count() const {
        WaitForWrites();
        return _count;
    }

    static void WaitForWrites() {
        if (engine::Engine::HasCurrent()) engine::Engine::Current().System<engine::FileWriter>().Wait();
    }

private:
    std::atomic<int> _count = 0;
};
