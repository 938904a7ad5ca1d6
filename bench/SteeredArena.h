#pragma once

#include <cstddef>
#include <filesystem>
#include <random>

#include "ArenaRun.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

class Enemy;
class PlayerSystem;

namespace bench {

// The shipped arena in the first level with a given number of live enemies, the player steered
// round a circle through the movement stick's control. The level is made long and the auto-save
// rare, so that a measurement sees play only; the player's health is made deep enough for the
// strikes of thousands of enemies, and the enemies it kills are replaced by new ones on a ring.
class SteeredArena {
public:
    static constexpr float DT = 1.0f / 60.0f;

    explicit SteeredArena(int liveEnemies);
    ~SteeredArena();
    SteeredArena(const SteeredArena&) = delete;
    SteeredArena& operator=(const SteeredArena&) = delete;

    // One frame, the stick turned a little further.
    void Tick();
    // Spawns enemies until the wanted number live; returns the number that lived before.
    std::size_t TopUp();

    engine::Engine& Engine() { return _engine; }

private:
    void Spawn();

    std::filesystem::path _assets;
    ArenaRun _run;
    engine::Engine _engine;
    int _liveEnemies;
    PlayerSystem* _player = nullptr;
    std::mt19937 _random{12};
    float _stickAngle = 0.0f;
};

}  // namespace bench
