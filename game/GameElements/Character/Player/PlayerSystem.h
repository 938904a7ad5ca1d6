#pragma once

#include "Data/Character/CharacterData.h"
#include "Utilities/TransformObject.h"

namespace engine {
class ComponentReader;
}

// The player character as the rest of the game sees it. So far only the player data in force;
// movement, health, attack and the life cycle come with the rest of the player.
class PlayerSystem : public TransformObject {
public:
    // The scene's initial asset until the first level start, then the level's.
    PlayerProperties* Properties = nullptr;

    void SetPlayerProperties(PlayerProperties* properties);

    // The navigation agent's velocity; the player stands still until it has its agent.
    engine::Vector3 Velocity() const { return engine::Vectors::Zero; }

    void ReadEditorData(const engine::ComponentReader& reader);
};
