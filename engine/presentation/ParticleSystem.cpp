#include "engine/presentation/ParticleSystem.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleSystem::Play() {
    if (!GetGameObject().ActiveInHierarchy()) return;
    _isPlaying = true;
    _time = 0.0f;
    ++_playCount;
}

void ParticleSystem::Stop() { _isPlaying = false; }

void ParticleSystem::Clear() { ++_clearCount; }

void ParticleSystem::OnEnable() {
    if (_playOnAwake) Play();
}

void ParticleSystem::OnDisable() { _isPlaying = false; }

void ParticleSystem::Update() {
    if (!_isPlaying) return;
    _time += Time::DeltaTime();
    if (!_looping && _time >= _duration) _isPlaying = false;
}

void ParticleSystem::ReadEditorData(const ComponentReader& reader) {
    reader.Value("playOnAwake", _playOnAwake);
    reader.Value("looping", _looping);
    reader.Value("duration", _duration);
    if (_duration < 0.0f) reader.Fields().Fail("duration", "must not be negative");
}

}  // namespace engine
