#pragma once

#include "engine/core/Component.h"

namespace engine {

class ComponentReader;

// A particle effect as the game drives it: played, stopped and cleared. A looping system plays
// until stopped; a non-looping one stops by itself after its duration of scaled game time.
// Deactivating its object stops it; with play-on-awake, every enabling plays it.
class ParticleSystem final : public Component {
public:
    // Starts from the beginning; does nothing while the object is inactive.
    void Play();
    void Stop();
    // Removes the particles alive now; playing goes on.
    void Clear();

    bool IsPlaying() const { return _isPlaying; }
    int PlayCount() const { return _playCount; }
    int ClearCount() const { return _clearCount; }
    // Seconds of scaled game time since the last Play.
    float Time() const { return _time; }

    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }

    // "playOnAwake" (false), "looping" (true), "duration" in seconds (5).
    void ReadEditorData(const ComponentReader& reader);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float _duration = 5.0f;
    float _time = 0.0f;
    int _playCount = 0;
    int _clearCount = 0;
    bool _looping = true;
    bool _playOnAwake = false;
    bool _isPlaying = false;
};

}  // namespace engine
