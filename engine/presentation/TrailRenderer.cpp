#include "engine/presentation/TrailRenderer.h"

#include <algorithm>

#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/presentation/ColorField.h"
#include "engine/time/Time.h"

namespace engine {

TrailRenderer::~TrailRenderer() { Withdraw(); }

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

void TrailRenderer::ReadEditorData(const ComponentReader& reader) {
    reader.Value("emitting", _emitting);
    reader.Value("time", _time);
    reader.Value("width", _width);
    if (_width < 0.0f) reader.Fields().Fail("width", "must not be negative");
    _color = ReadColor(reader.Fields(), "color", _color);
}

}  // namespace engine
