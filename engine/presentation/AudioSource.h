#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class ComponentReader;

// A sound emitter with its clip. Clips are named, not decoded: the source keeps what was played
// so that tests, the headless log and a window's mixer can all follow it.
class AudioSource final : public Component {
public:
    const std::string& Clip() const { return _clip; }
    void SetClip(std::string clip) { _clip = std::move(clip); }
    float Volume() const { return _volume; }
    void SetVolume(float volume) { _volume = volume; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    // Plays the source's own clip from the start. A source that is not active and enabled
    // plays nothing and logs a warning.
    void Play();
    // Plays a clip over whatever is playing; without a clip, the source's own.
    void PlayOneShot();
    void PlayOneShot(const std::string& clip);
    void Stop();

    // The own clip was started with Play and has not been stopped.
    bool IsPlaying() const { return _isPlaying; }
    // Every sound started, by Play and by PlayOneShot.
    int PlayCount() const { return _playCount; }
    int OneShotCount() const { return _oneShotCount; }
    const std::string& LastPlayedClip() const { return _lastPlayedClip; }

    // "clip" (name), "volume" (1), "loop" (false), "playOnAwake" (false).
    void ReadEditorData(const ComponentReader& reader);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay() const;

    std::string _clip;
    std::string _lastPlayedClip;
    float _volume = 1.0f;
    int _playCount = 0;
    int _oneShotCount = 0;
    bool _loop = false;
    bool _playOnAwake = false;
    bool _isPlaying = false;
};

}  // namespace engine
