#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Roster.h"
#include "engine/math/Math.h"
#include "engine/presentation/CameraNoise.h"

namespace engine {

class ComponentReader;
class Transform;

// A camera rig that drives the main camera: the live rig (the enabled one of highest priority,
// the first enabled on ties) puts the main camera at its own pose plus its noise's wobble every
// frame. A rig may follow a target at a fixed world offset.
class VirtualCamera final : public Roster<VirtualCamera> {
public:
    static VirtualCamera* Live();

    // The procedural noise stage; none unless the rig has one.
    CameraNoise* Noise() { return _noise ? &*_noise : nullptr; }
    const CameraNoise* Noise() const { return _noise ? &*_noise : nullptr; }
    CameraNoise& AddNoise(CameraNoise noise = {});

    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    Transform* Follow() const { return _follow; }
    void SetFollow(Transform* target) { _follow = target; }
    Vector3 FollowOffset() const { return _followOffset; }
    void SetFollowOffset(Vector3 offset) { _followOffset = offset; }

    // Where the rig puts the main camera now: its position plus the noise's offset.
    Vector3 ShotPosition() const;

    // "priority" (10), "follow" (object path, optional), "followOffset" [x, y, z], and "noise":
    // {"amplitudeGain", "frequencyGain", "amplitude" [x, y, z], "frequency" [x, y, z]} for a
    // rig with a noise stage.
    void ReadEditorData(const ComponentReader& reader);

protected:
    void Update() override;

private:
    std::optional<CameraNoise> _noise;
    Transform* _follow = nullptr;
    Vector3 _followOffset{0.0f};
    int _priority = 10;
};

}  // namespace engine
