#pragma once

#include <string>
#include <vector>

#include "engine/core/Template.h"

// Stand-ins for the templates that the pool settings name; the settings only look them up.
class PoolTemplates {
public:
    static inline const std::vector<std::string> NAMES = {"Bullet_Default", "Bullet_Shotgun",  "Enemy_Normal",
                                                          "Enemy_Elite",    "Enemy_Boss",      "Blood_Enemy",
                                                          "Blood_Player",   "Blood_Explosion"};

    PoolTemplates() {
        for (const auto& name : NAMES) engine::TemplateLibrary::Add({name, nullptr});
    }
    ~PoolTemplates() { engine::TemplateLibrary::Clear(); }
    PoolTemplates(const PoolTemplates&) = delete;
    PoolTemplates& operator=(const PoolTemplates&) = delete;
};
