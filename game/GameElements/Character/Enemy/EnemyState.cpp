/*
 * Turns an enemy state into its name, empty for undeclared values.
 */
#include "GameElements/Character/Enemy/EnemyState.h"

std::string_view EnumName(EnemyState state) {
    switch (state) {
        case EnemyState::Start: return "Start";
    }
    return {};
}
