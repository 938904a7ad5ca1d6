/*
 * Advances an engine's frame clock and forwards the static Time calls to the current engine's
 * clock, looked up on each call.
 */
#include "engine/time/Time.h"

#include "engine/core/Engine.h"

namespace engine {

void Clock::Advance(float dt) {
    ++_frame;
    _unscaledDelta = dt;
    // With a scale of 0.5, a 0.02 s frame adds 0.01 s of game time.
    _delta = dt * _scale;
    _time += static_cast<double>(_delta);
}

double Time::GameTime() { return Engine::Current().GetClock().GameTime(); }
float Time::DeltaTime() { return Engine::Current().GetClock().DeltaTime(); }
std::int64_t Time::FrameCount() { return Engine::Current().GetClock().FrameCount(); }
float Time::TimeScale() { return Engine::Current().GetClock().TimeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().GetClock().SetTimeScale(scale); }

}  // namespace engine
