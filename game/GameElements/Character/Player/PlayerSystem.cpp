#include "GameElements/Character/Player/PlayerSystem.h"

#include "engine/core/SceneAssembler.h"

void PlayerSystem::SetPlayerProperties(PlayerProperties* properties) { Properties = properties; }

void PlayerSystem::ReadEditorData(const engine::ComponentReader& reader) { reader.Asset("Properties", Properties); }
