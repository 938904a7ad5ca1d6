/*
 * Runs the collected callbacks again at each debug draw until the list is cleared, so what they
 * capture must live that long.
 */
#include "Manager/GizmosManager.h"

#include <utility>

void GizmosManager::AddDrawAction(std::function<void()> action) { gizmosDraws.push_back(std::move(action)); }

void GizmosManager::ClearGizmos() { gizmosDraws.clear(); }

void GizmosManager::OnDrawGizmos() {
    for (const auto& draw : gizmosDraws) draw();
}

void GizmosManager::OnDisable() { ClearGizmos(); }
