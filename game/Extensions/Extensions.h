#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/resources/Resources.h"

// Small helpers shared by the game.
class Extensions {
public:
    Extensions() = delete;

    // Whole seconds as "mm:ss" ("{0:00}:{1:00}"), truncating toward zero: 125 gives "02:05",
    // 6000 gives "100:00", and each negative part keeps its sign before its padded digits,
    // so -65 gives "-01:-05".
    static std::string GetTimeFormatInSeconds(int seconds);

    // Loads an asset without blocking the frame; completes on a later frame with the asset,
    // or with none when the path holds no asset of that type.
    template <typename T>
    static engine::Task<T*> LoadResource(std::string resourcePath) {
        return engine::Resources::LoadAsync<T>(std::move(resourcePath));
    }
};
