#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Roster.h"
#include "engine/math/Math.h"

namespace engine {

class ComponentReader;

// A particle effect as the game drives it: played, stopped and cleared. A looping system plays
// until stopped; a non-looping one stops by itself after its duration of scaled game time.
// Deactivating its object stops it; with play-on-awake, every enabling plays it.
// Its particles are a burst at each play that flies out from the object and fades over the
// duration; a looping system sends each particle out again every duration.
class ParticleSystem final : public Roster<ParticleSystem> {
public:
    struct Particle {
        Vector3 Position;  // world space
        float Size;        // across, in world units
        Color Colour;
        bool Alive;
    };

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

    // How it looks: the particles of one burst, their colour, size and speed, and the fall
    // of their flight in units per second squared.
    int Count() const { return _count; }
    void SetCount(int count) { _count = count; }
    Color GetColor() const { return _color; }
    float StartSize() const { return _startSize; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    float Gravity() const { return _gravity; }
    void SetGravity(float gravity) { _gravity = gravity; }
    // The particle of that index now; not alive once faded, cleared or not playing.
    Particle ParticleAt(int index) const;

    // "playOnAwake" (false), "looping" (true), "duration" in seconds (5), and the looks:
    // "count" (8), "color" [r, g, b(, a)] (white), "startSize" (0.2), "speed" (2), "gravity" (0).
    void ReadEditorData(const ComponentReader& reader);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float _duration = 5.0f;
    float _time = 0.0f;
    float _clearedAt = -std::numeric_limits<float>::infinity();  // play time of the last Clear
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _startSize = 0.2f;
    float _speed = 2.0f;
    float _gravity = 0.0f;
    int _count = 8;
    std::uint32_t _seed = 0;  // picks the burst's directions, anew at every play
    int _playCount = 0;
    int _clearCount = 0;
    bool _looping = true;
    bool _playOnAwake = false;
    bool _isPlaying = false;
};

}  // namespace engine
