#pragma once

#include "GameElements/UI/UIPanelType.h"
#include "Utilities/Event.h"

class Enemy;

// The game's event hub: the notifications every part raises and handles.
struct Events {
    static inline Event<> OnApplicationPause;
    static inline Event<> OnApplicationQuit;

    struct GameStates {
        static inline Event<> OnGameStarted;
        static inline Event<> OnLevelStarted;
        static inline Event<bool> OnLevelEnd;
    };

    struct Player {
        static inline Event<int, int> OnDamageTake;
        static inline Event<> OnPlayerDead;
        static inline Event<bool> OnLockedTarget;
    };

    struct Enemies {
        static inline Event<Enemy*> OnEnemyDead;
        static inline Event<> OnWaveSpawned;
    };

    struct Level {
        static inline Event<int> OnLevelCountdownTick;
        static inline Event<> OnLevelCountdownEnd;
    };

    struct UI {
        static inline Event<UIPanelType> OnPanelActionButtonClick;
    };
};
