#include "engine/presentation/TrailRenderer.h"

#include <algorithm>

#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/presentation/ColorField.h"
#include "engine/time/Time.h"

namespace engine {

void TrailRenderer::Clear() {
    _points.clear();
    ++_clearCount;
}

void TrailRenderer::Update() {
    const double now = Time::GameTime();
    const double oldest = now - static_cast<double>(_time);
    // Erasing in place keeps the capacity, so a steady trail stops allocating.
    std::erase_if(_points, [oldest](const Point& p) { return p.Time < oldest; });
    if (!_emitting) return;
    const Vector3 position = GetTransform().Position();
    if (_points.empty() || Math::Distance(_points.back().Position, position) >= MIN_VERTEX_DISTANCE)
        _points.push_back({position, now});
}

void TrailRenderer::SetTime(float seconds) {
    _time = seconds;
    ReserveRoom();
}

void TrailRenderer::ReserveRoom() {
    // A point a frame at most, each kept for the trail's time: the room for sixty frames a
    // second is made with the trail, so that its play allocates nothing.
    constexpr float FRAMES_PER_SECOND = 60.0f;
    constexpr float MOST_FRAMES = 1024.0f;
    const float frames = _time * FRAMES_PER_SECOND;
    if (!(frames > 0.0f)) return;
    _points.reserve(static_cast<std::size_t>(std::min(frames, MOST_FRAMES)) + 2);
}

void TrailRenderer::ReadEditorData(const ComponentReader& reader) {
    reader.Value("emitting", _emitting);
    reader.Value("time", _time, AtLeast(0.0f));
    ReserveRoom();
    reader.Value("width", _width);
    if (_width < 0.0f) reader.Fields().Fail("width", "must not be negative");
    _color = ReadColor(reader.Fields(), "color", _color);
}

}  // namespace engine
