/*
 * Tracks what a sound source has been asked to play, as state and counters. Play and PlayOneShot
 * both pass through CanPlay first, so a refused request changes nothing.
 */
#include "engine/presentation/AudioSource.h"

#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"

namespace engine {

bool AudioSource::CanPlay() const {
    if (IsActiveAndEnabled()) return true;
    Log::Warning("Can not play a disabled audio source");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    _isPlaying = true;
    _lastPlayedClip = _clip;
    ++_playCount;
}

void AudioSource::PlayOneShot() { PlayOneShot(_clip); }

void AudioSource::PlayOneShot(const std::string& clip) {
    if (!CanPlay()) return;
    // _isPlaying stays as it is: a one-shot neither starts nor ends the source's own clip.
    _lastPlayedClip = clip;
    ++_playCount;
    ++_oneShotCount;
}

void AudioSource::Stop() { _isPlaying = false; }

void AudioSource::OnEnable() {
    // Play checks IsActiveAndEnabled, which must already be true when this hook runs.
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { _isPlaying = false; }

void AudioSource::ReadEditorData(const ComponentReader& reader) {
    reader.Value("clip", _clip);
    reader.Value("volume", _volume);
    reader.Value("loop", _loop);
    reader.Value("playOnAwake", _playOnAwake);
}

}  // namespace engine
