#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class ComponentReader;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

// The hit points of one character and their bar in the world. The component sits on its own
// holder object inside the character; the bar lies inside the holder, which turns to face the
// main camera every frame while it is active.
//
// The death event is editor data, like a button's click bindings: "_onDeath" lists
// {"target": "<object path>", "method": "<name>"} pairs, and each is called through
// GameObject::SendMessage, in the listed order, whenever a hit leaves the health at zero.
class Health final : public engine::Component {
public:
    int CurrentHealth() const { return _currentHealth; }
    int MaxHealth() const { return _maxHealth; }

    // Full health: both counts become `health`, the holder is activated, the bar hidden unless
    // always shown, and redrawn.
    void Initialize(int health);
    // Shows the bar, takes the damage (clamped to 0..max, a negative damage heals), calls the
    // death event when the health is then 0, even if it was 0 before, and redraws the bar.
    void TakeDamage(int damage);
    // Sets the holder object active or inactive, and with it the bar and the turn to the camera.
    void Activate(bool s);

    // "_alwaysShow" (true), "_maxHealthColor" and "_minHealthColor" [r, g, b, a] (green, red),
    // "_barObj", "_fillBox" (a transform) and "_fillSprite" (a sprite renderer) as object paths,
    // "_onDeath" as above (optional).
    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    // Faces the main camera; without one it fails, and the frame logs the error.
    void Update() override;

private:
    struct DeathBinding {
        engine::GameObject* Target = nullptr;
        std::string Method;
    };

    void Show(bool s);
    void UpdateView();
    void CallDeathEvent();

    bool _alwaysShow = true;
    engine::Color _maxHealthColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color _minHealthColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::GameObject* _barObj = nullptr;
    engine::Transform* _fillBox = nullptr;
    engine::SpriteRenderer* _fillSprite = nullptr;
    std::vector<DeathBinding> _onDeath;
    int _currentHealth = 0;
    int _maxHealth = 0;
};
