/*
 * Writes each countdown tick into a text as formatted time, listening only while the component is
 * enabled.
 */
#include "GameElements/UI/GameHud.h"

#include "Extensions/Extensions.h"
#include "Utilities/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/ui/Text.h"

void GameHud::ReadEditorData(const engine::ComponentReader& reader) { reader.Link("_countdownText", _countdownText); }

void GameHud::OnEnable() { Events::Level::OnLevelCountdownTick.Subscribe<&GameHud::UpdateCountdown>(this); }

void GameHud::OnDisable() { Events::Level::OnLevelCountdownTick.Unsubscribe<&GameHud::UpdateCountdown>(this); }

void GameHud::UpdateCountdown(int s) { _countdownText->SetText(Extensions::GetTimeFormatInSeconds(s)); }

void GameHud::SetActive(bool s) { GetGameObject().SetActive(s); }

// Raises the same event as a finished countdown, so listeners cannot tell them apart; the
// countdown itself is not cancelled here.
void GameHud::CompleteLevelCheatBtn() { Events::Level::OnLevelCountdownEnd.Raise(); }
