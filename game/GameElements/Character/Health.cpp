/*
 * Keeps a character's hit points and mirrors them in a bar. Initialize and TakeDamage set the
 * count and then call UpdateView, which derives the bar's scale and colour from the remaining
 * fraction. Death goes out by method name to the targets read from the editor data. A target may
 * act while TakeDamage is still running; Enemy, for one, deactivates the holder there.
 */
#include "GameElements/Character/Health.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/ColorField.h"
#include "engine/presentation/SpriteRenderer.h"

void Health::Initialize(int health) {
    _currentHealth = health;
    _maxHealth = health;
    Activate(true);
    Show(false);
    UpdateView();
}

void Health::TakeDamage(int damage) {
    Show(true);
    // In 64 bits, so that no damage value can overflow the subtraction.
    const std::int64_t left = static_cast<std::int64_t>(_currentHealth) - damage;
    // From 30 of 100, a damage of 50 gives -20 and is stored as 0; a damage of -90 gives 120 and
    // is stored as 100.
    _currentHealth = left < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(left, _maxHealth));
    // The new count is stored before the call, so a target that asks for the current health reads
    // 0.
    if (_currentHealth == 0) CallDeathEvent();
    UpdateView();
}

void Health::Activate(bool s) { GetGameObject().SetActive(s); }

void Health::Show(bool s) {
    if (_barObj) _barObj->SetActive(s || _alwaysShow);
}

void Health::UpdateView() {
    // A maximum below 1 has no fraction; the bar then shows empty.
    const float ratio = _maxHealth > 0 ? static_cast<float>(_currentHealth) / static_cast<float>(_maxHealth) : 0.0f;
    if (_fillBox) _fillBox->SetLocalScale(engine::Vector3{ratio});
    if (_fillSprite) {
        // Blends each channel from the minimum to the maximum colour: with the default red and
        // green, a quarter of the health gives (0.75, 0.25, 0, 1).
        const float t = std::clamp(ratio, 0.0f, 1.0f);
        const engine::Color& lo = _minHealthColor;
        const engine::Color& hi = _maxHealthColor;
        _fillSprite->SetColor(
            {lo.r + (hi.r - lo.r) * t, lo.g + (hi.g - lo.g) * t, lo.b + (hi.b - lo.b) * t, lo.a + (hi.a - lo.a) * t});
    }
}

void Health::CallDeathEvent() {
    // The targets are not owned here; one that is unset or destroyed is passed over, and those
    // after it are still called.
    for (const DeathBinding& binding : _onDeath)
        if (binding.Target && !binding.Target->IsDestroyed()) binding.Target->SendMessage(binding.Method);
}

void Health::Update() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw std::runtime_error("Health: there is no main camera for the health bar to face.");
    engine::Transform& holder = GetTransform();
    holder.SetRotation(
        engine::Math::LookRotation(camera->GetTransform().Position() - holder.Position(), engine::Vectors::Up));
}

void Health::ReadEditorData(const engine::ComponentReader& reader) {
    reader.Value("_alwaysShow", _alwaysShow);
    _maxHealthColor = engine::ReadColor(reader.Fields(), "_maxHealthColor", _maxHealthColor);
    _minHealthColor = engine::ReadColor(reader.Fields(), "_minHealthColor", _minHealthColor);
    reader.LinkObject(reader.Fields().Required<std::string>("_barObj"), _barObj, "_barObj");
    reader.Link("_fillBox", _fillBox);
    reader.Link("_fillSprite", _fillSprite);
    const auto bindings = reader.Fields().Array("_onDeath", false);
    // Sized once before linking, because each link writes into an element's Target, and growing
    // the vector afterwards could move the elements.
    _onDeath.resize(bindings.size());
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        _onDeath[i].Method = bindings[i].Required<std::string>("method");
        reader.Nested(bindings[i])
            .LinkObject(bindings[i].Required<std::string>("target"), _onDeath[i].Target, "target");
    }
}
