#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

// Collects debug draw actions from anywhere in the game and runs them during the editor's
// debug drawing. The list is shared by every manager and emptied when one is disabled.
class GizmosManager : public engine::Component {
public:
    GizmosManager() = default;

    static void AddDrawAction(std::function<void()> action);
    static void ClearGizmos();

protected:
    // Runs every action once, in the order added. Actions only draw; they never change the list.
    void OnDrawGizmos() override;
    void OnDisable() override;

private:
    static inline constinit std::vector<std::function<void()>> gizmosDraws;
};
