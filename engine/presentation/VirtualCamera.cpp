/*
 * Moves the main camera by whichever rig is live. In a frame's update a rig first advances its
 * noise and catches up with its target, then writes its pose to the camera only if it wins the
 * priority comparison.
 */
#include "engine/presentation/VirtualCamera.h"

#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/presentation/Camera.h"
#include "engine/resources/VectorField.h"
#include "engine/time/Time.h"

namespace engine {

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* live = nullptr;
    // The strict comparison keeps the earlier rig on ties: with priorities 10, 20 and 20 the
    // second wins.
    for (VirtualCamera* rig : Members())
        if (!live || rig->_priority > live->_priority) live = rig;
    return live;
}

CameraNoise& VirtualCamera::AddNoise(CameraNoise noise) {
    _noise = noise;
    return *_noise;
}

Vector3 VirtualCamera::ShotPosition() const {
    const Transform& transform = GetTransform();
    if (!_noise) return transform.Position();
    // Turning the offset by the rig's rotation makes the wobble run along the rig's own axes
    // instead of the world's.
    return transform.Position() + transform.Rotation() * _noise->Offset();
}

void VirtualCamera::Update() {
    if (_noise) _noise->Advance(Time::DeltaTime());
    if (_follow && !_follow->IsDestroyed()) GetTransform().SetPosition(_follow->Position() + _followOffset);
    // Rigs that are not live have moved and advanced by now, so one that takes over does so from a
    // current pose.
    if (Live() != this) return;
    if (Camera* camera = Camera::Main()) {
        camera->GetTransform().SetPosition(ShotPosition());
        camera->GetTransform().SetRotation(GetTransform().Rotation());
    }
}

void VirtualCamera::ReadEditorData(const ComponentReader& reader) {
    reader.Value("priority", _priority);
    if (reader.Fields().Has("follow")) reader.Link("follow", _follow);
    _followOffset = ReadVector3(reader.Fields(), "followOffset", _followOffset);
    // Without this object the rig keeps the noise it had, or none.
    if (const auto noise = reader.Fields().OptionalObject("noise")) {
        CameraNoise stage{ReadVector3(*noise, "amplitude", CameraNoise{}.Amplitude()),
                          ReadVector3(*noise, "frequency", CameraNoise{}.Frequency())};
        stage.SetAmplitudeGain(noise->Optional("amplitudeGain", stage.AmplitudeGain()));
        stage.SetFrequencyGain(noise->Optional("frequencyGain", stage.FrequencyGain()));
        _noise = stage;
    }
}

}  // namespace engine
