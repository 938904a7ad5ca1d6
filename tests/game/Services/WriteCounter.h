#pragma once

#include "engine/storage/Storage.h"

// Counts the completed writes of Storage::WriteAllText while it lives.
class WriteCounter {
public:
    WriteCounter() {
        engine::Storage::SetWriteStageHook([this](engine::Storage::WriteStage stage) {
            if (stage == engine::Storage::WriteStage::Replaced) ++_count;
        });
    }
    ~WriteCounter() { engine::Storage::SetWriteStageHook({}); }
    WriteCounter(const WriteCounter&) = delete;
    WriteCounter& operator=(const WriteCounter&) = delete;

    int Count() const { return _count; }

private:
    int _count = 0;
};
