#pragma once

namespace engine {

// Makes the presentation components known to the scene assembler under their type names:
// "ParticleSystem", "AudioSource", "TrailRenderer", "SpriteRenderer", "Camera", "VirtualCamera",
// "ShapeRenderer", "Light".
void RegisterPresentationComponents();

}  // namespace engine
