#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Roster.h"
#include "engine/math/Math.h"

namespace engine {

class ComponentReader;

// The trail an object leaves behind: while emitting, it records the object's world position
// each frame and forgets points older than its time. It shows as a ribbon through its points
// that narrows and fades towards the oldest.
class TrailRenderer final : public Roster<TrailRenderer> {
public:
    struct Point {
        Vector3 Position;
        double Time;  // game time when recorded
    };

    // Removes every point, as when a pooled object is reused somewhere else.
    void Clear();
    int ClearCount() const { return _clearCount; }

    bool Emitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }
    // How long a point stays, in seconds of scaled game time.
    float Time() const { return _time; }
    void SetTime(float seconds);

    const std::vector<Point>& Points() const { return _points; }

    // Across, in world units, at the newest point.
    float Width() const { return _width; }
    Color GetColor() const { return _color; }

    // "emitting" (true), "time" in seconds (0.5), "width" (0.1), "color" [r, g, b(, a)] (white).
    void ReadEditorData(const ComponentReader& reader);

protected:
    void Update() override;

private:
    // Closer points than this add nothing a viewer could see.
    static constexpr float MIN_VERTEX_DISTANCE = 0.1f;
    void ReserveRoom();

    std::vector<Point> _points;
    float _time = 0.5f;
    float _width = 0.1f;
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    int _clearCount = 0;
    bool _emitting = true;
};

}  // namespace engine
