#pragma once

#include "engine/math/Math.h"

namespace engine {

// The procedural noise stage of a virtual camera: a positional wobble made of two sine octaves
// per axis. Its profile (amplitude in world units and frequency in hertz, per axis) is authored;
// the two gains scale it at run time, and an amplitude gain of 0 holds the camera still.
class CameraNoise {
public:
    CameraNoise() = default;
    CameraNoise(Vector3 amplitude, Vector3 frequency) : _amplitude(amplitude), _frequency(frequency) {}

    float AmplitudeGain() const { return _amplitudeGain; }
    void SetAmplitudeGain(float gain) { _amplitudeGain = gain; }
    float FrequencyGain() const { return _frequencyGain; }
    void SetFrequencyGain(float gain) { _frequencyGain = gain; }

    Vector3 Amplitude() const { return _amplitude; }
    Vector3 Frequency() const { return _frequency; }

    // Moves the noise on by dt seconds, sped up by the frequency gain.
    void Advance(float dt) { _phase += static_cast<double>(dt) * static_cast<double>(_frequencyGain); }
    // The offset now, in the camera's own axes.
    Vector3 Offset() const;

private:
    Vector3 _amplitude{0.1f, 0.1f, 0.05f};
    Vector3 _frequency{1.0f, 1.3f, 0.7f};
    double _phase = 0.0;
    float _amplitudeGain = 1.0f;
    float _frequencyGain = 1.0f;
};

}  // namespace engine
