/*
 * Runs particle effects without storing any particles. Play restarts the clock and picks a seed,
 * Update moves the clock on, and ParticleAt works out a particle from the clock, the seed and its
 * index alone. Asking twice in the same state therefore gives the same answer, and Clear needs
 * only to note a time.
 */
#include "engine/presentation/ParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/presentation/ColorField.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// A well-mixed 32-bit hash, so that neighbouring indices get unrelated directions.
std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Keeps the top 24 bits, which a float holds exactly, so the result stays below 1 and cannot round
// up to it.
float Unit(std::uint32_t bits) { return static_cast<float>(bits >> 8) / static_cast<float>(1U << 24); }

// A direction spread evenly over the sphere.
Vector3 Direction(std::uint32_t seed, int index) {
    // The odd number keeps index 0 from feeding a zero to Mix, which maps zero to zero.
    const std::uint32_t a = Mix(seed ^ Mix(static_cast<std::uint32_t>(index) * 2U + 1U));
    // Equal slices of height cover equal areas of a sphere, so an even y with an even angle does
    // not crowd the poles.
    const float y = 2.0f * Unit(a) - 1.0f;
    const float angle = 6.2831853f * Unit(Mix(a));
    const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {ring * std::cos(angle), y, ring * std::sin(angle)};
}

}  // namespace

void ParticleSystem::Play() {
    if (!GetGameObject().ActiveInHierarchy()) return;
    _isPlaying = true;
    _time = 0.0f;
    // Forgets an earlier Clear, whose time belonged to the old clock and would hide particles of
    // this play.
    _clearedAt = -std::numeric_limits<float>::infinity();
    ++_playCount;
    // Where and how often it played picks the burst, so runs stay repeatable.
    const Vector3 at = GetTransform().Position();
    _seed = Mix(static_cast<std::uint32_t>(_playCount));
    for (float coordinate : {at.x, at.y, at.z}) _seed = Mix(_seed ^ std::bit_cast<std::uint32_t>(coordinate));
}

void ParticleSystem::Stop() { _isPlaying = false; }

void ParticleSystem::Clear() {
    _clearedAt = _time;
    ++_clearCount;
}

ParticleSystem::Particle ParticleSystem::ParticleAt(int index) const {
    const Vector3 origin = GetTransform().Position();
    // Checked before the divisions below: a positive duration, and a count above 0, which follows
    // from index < _count.
    if (!_isPlaying || _duration <= 0.0f || index < 0 || index >= _count) return {origin, 0.0f, _color, false};
    // A looping system staggers its particles over the duration.
    const float age =
        _looping ? std::fmod(_time + _duration * static_cast<float>(index) / static_cast<float>(_count), _duration)
                 : _time;
    const float fraction = age / _duration;
    // The clock minus the age is the particle's launch time; launches up to the last Clear stay
    // hidden. With duration 5 and count 8, looping particle 4 has age 3.5 at time 1, so it was
    // launched at -2.5. A Clear then hides it until it starts again at 2.5. A non-looping burst
    // launches at 0 and stays hidden until the next Play.
    if (fraction >= 1.0f || _time - age <= _clearedAt) return {origin, 0.0f, _color, false};
    const Vector3 flight = Direction(_seed, index) * (_speed * age) + Vector3{0.0f, -0.5f * _gravity * age * age, 0.0f};
    Color colour = _color;
    colour.a *= 1.0f - fraction;
    // Shrinks to 40 percent of the start size while alpha falls to 0; halfway, size is at 70
    // percent and alpha at half.
    return {origin + flight, _startSize * (1.0f - 0.6f * fraction), colour, true};
}

void ParticleSystem::OnEnable() {
    Roster::OnEnable();
    if (_playOnAwake) Play();
}

// Enabling the component again does not resume the effect; it starts anew only with play-on-awake.
void ParticleSystem::OnDisable() {
    _isPlaying = false;
    Roster::OnDisable();
}

void ParticleSystem::Update() {
    if (!_isPlaying) return;
    _time += Time::DeltaTime();
    if (!_looping && _time >= _duration) _isPlaying = false;
}

void ParticleSystem::ReadEditorData(const ComponentReader& reader) {
    const AssetReader& fields = reader.Fields();
    reader.Value("playOnAwake", _playOnAwake);
    reader.Value("looping", _looping);
    reader.Value("duration", _duration);
    if (_duration < 0.0f) fields.Fail("duration", "must not be negative");
    reader.Value("count", _count);
    if (_count < 0) fields.Fail("count", "must not be negative");
    _color = ReadColor(fields, "color", _color);
    reader.Value("startSize", _startSize);
    if (_startSize < 0.0f) fields.Fail("startSize", "must not be negative");
    reader.Value("speed", _speed);
    reader.Value("gravity", _gravity);
}

}  // namespace engine
