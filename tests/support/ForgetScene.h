#pragma once

#include "Scene/ArenaScene.h"

// Forgets a scene's services, subscriptions and assets when it goes, so that a test may play
// one world after another. Declared before the engine that plays the scene, so it goes after it.
struct ForgetScene {
    ForgetScene() = default;
    ForgetScene(const ForgetScene&) = delete;
    ForgetScene& operator=(const ForgetScene&) = delete;
    ~ForgetScene() { ArenaScene::Reset(); }
};
