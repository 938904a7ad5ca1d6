#pragma once

#include "Utilities/Event.h"
#include "Utilities/UIPanelType.h"

class Enemy;

// The game's event hub: the notifications every part raises and handles. The events are
// constant-initialised, so they exist before anything can subscribe.
struct Events {
    Events() = delete;

    // Drops every subscription of every event. The game subscribes for a whole run; a process
    // that plays one scene after another (tests, benchmarks) calls this between them.
    static void Reset();

    static inline constinit Event<> OnApplicationPause;  // on pause only, never on resume
    static inline constinit Event<> OnApplicationQuit;

    struct GameStates {
        GameStates() = delete;
        static inline constinit Event<> OnGameStarted;
        static inline constinit Event<> OnLevelStarted;
        static inline constinit Event<bool> OnLevelEnd;  // true when the level was won
    };

    struct Player {
        Player() = delete;
        static inline constinit Event<int, int> OnDamageTake;  // damage of the hit, health after it
        static inline constinit Event<> OnPlayerDead;
        static inline constinit Event<bool> OnLockedTarget;  // true when a target is now locked
    };

    struct Enemies {
        Enemies() = delete;
        static inline constinit Event<Enemy*> OnEnemyDead;
        static inline constinit Event<> OnWaveSpawned;
    };

    struct Level {
        Level() = delete;
        static inline constinit Event<int> OnLevelCountdownTick;  // the seconds to show
        static inline constinit Event<> OnLevelCountdownEnd;
    };

    struct UI {
        UI() = delete;
        static inline constinit Event<UIPanelType> OnPanelActionButtonClick;
    };
};
