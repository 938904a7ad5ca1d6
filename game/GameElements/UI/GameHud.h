#pragma once

#include "engine/core/Component.h"

namespace engine {
class ComponentReader;
class Text;
}  // namespace engine

// The in-level head-up display: the level countdown as minutes and seconds.
class GameHud : public engine::Component {
public:
    // The level-complete button of the scene calls it by name.
    GameHud() { RegisterMethod("CompleteLevelCheatBtn", [this] { CompleteLevelCheatBtn(); }); }

    // Switches the HUD's own object on or off.
    void SetActive(bool s);

    // Debugging aid bound to a HUD button: ends a running level as won.
    void CompleteLevelCheatBtn();

    const engine::Text* CountdownText() const { return _countdownText; }

    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateCountdown(int s);

    engine::Text* _countdownText = nullptr;
};
