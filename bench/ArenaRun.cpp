/*
 * Readies the random seed and the data folder on construction, and cleans up on destruction.
 */
#include "ArenaRun.h"

#include "Scene/ArenaScene.h"
#include "engine/math/Random.h"
#include "engine/storage/Storage.h"

namespace bench {

ArenaRun::ArenaRun() {
    engine::Random::SetSeed(engine::Random::DEFAULT_SEED);
    // A run that was cut short leaves its files behind.
    std::filesystem::remove_all(_data);
    engine::Storage::SetPersistentDataPath(_data.string());
}

ArenaRun::~ArenaRun() {
    ArenaScene::Reset();
    std::filesystem::remove_all(_data);
}

}  // namespace bench
