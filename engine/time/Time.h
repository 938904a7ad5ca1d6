#pragma once

#include <cstdint>

namespace engine {

// The frame clock of one engine: scaled game time advanced once per frame.
class Clock {
public:
    void Advance(float dt);

    double GameTime() const { return _time; }
    float DeltaTime() const { return _delta; }
    float UnscaledDeltaTime() const { return _unscaledDelta; }
    std::int64_t FrameCount() const { return _frame; }
    float TimeScale() const { return _scale; }
    void SetTimeScale(float scale) { _scale = scale; }

    // The clock of the running engine, which names it while it runs; none between engines
    // is an error.
    static Clock& Current();
    static void SetCurrent(Clock* clock);

private:
    double _time = 0.0;  // double so that sixty frames of 1/60 s add up to a second
    float _delta = 0.0f;
    float _unscaledDelta = 0.0f;
    std::int64_t _frame = 0;
    float _scale = 1.0f;
};

// The running engine's clock, as game code reads it.
class Time {
public:
    static double GameTime();
    static float DeltaTime();
    static std::int64_t FrameCount();
    static void SetTimeScale(float scale);
};

}  // namespace engine
