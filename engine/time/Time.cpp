/*
 * Advances a clock by one scaled frame and forwards the static calls to the clock last set as
 * current, throwing when there is none.
 */
#include "engine/time/Time.h"

#include <stdexcept>

namespace engine {
namespace {
Clock* current = nullptr;
}  // namespace

void Clock::Advance(float dt) {
    ++_frame;
    _unscaledDelta = dt;
    // A delta of 0.02 at scale 0.5 adds 0.01 to game time.
    _delta = dt * _scale;
    _time += static_cast<double>(_delta);
}

Clock& Clock::Current() {
    if (!current) throw std::logic_error("No engine is running.");
    return *current;
}

void Clock::SetCurrent(Clock* clock) { current = clock; }

double Time::GameTime() { return Clock::Current().GameTime(); }
float Time::DeltaTime() { return Clock::Current().DeltaTime(); }
std::int64_t Time::FrameCount() { return Clock::Current().FrameCount(); }
void Time::SetTimeScale(float scale) { Clock::Current().SetTimeScale(scale); }

}  // namespace engine
