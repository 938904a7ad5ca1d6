#pragma once

#include <filesystem>

namespace bench {

// One benchmark run on a fresh data folder and random stream; the run's services and
// subscriptions are forgotten afterwards, so that every repetition starts as the first did.
// Made before the run's engine and ended after it.
class ArenaRun {
public:
    ArenaRun();
    ~ArenaRun();
    ArenaRun(const ArenaRun&) = delete;
    ArenaRun& operator=(const ArenaRun&) = delete;

private:
    const std::filesystem::path _data = std::filesystem::temp_directory_path() / "arena-bench-data";
};

}  // namespace bench
