#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// World space: y up, z forward, x right; a positive turn about y takes +z towards +x.
// Rotations are unit quaternions; in A * B, B is applied first.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

namespace Vectors {
inline constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
}  // namespace Vectors

inline Quaternion IdentityRotation() { return Quaternion{1.0f, 0.0f, 0.0f, 0.0f}; }

}  // namespace engine
