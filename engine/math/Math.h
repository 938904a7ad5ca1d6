#pragma once

#include <algorithm>
#include <cmath>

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

// Linear RGBA, each channel nominally 0..1; compared exactly because colors are authored values.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

namespace Math {

// Below this length a vector has no usable direction; normalising it gives zero instead of noise.
inline constexpr float NormalizeEpsilon = 1e-5f;

// ---- Vectors ----
// The small ones are defined here: the game calls them for every enemy in every frame.

inline float Magnitude(Vector3 v) { return glm::length(v); }
// Cheaper than Magnitude when only comparing lengths.
inline float SqrMagnitude(Vector3 v) { return glm::dot(v, v); }
// Zero for lengths of NormalizeEpsilon or less, so callers never divide by a near-zero length.
inline Vector3 Normalize(Vector3 v) {
    const float length = Magnitude(v);
    return length > NormalizeEpsilon ? v / length : Vectors::Zero;
}
inline float Dot(Vector3 a, Vector3 b) { return glm::dot(a, b); }
inline Vector3 Cross(Vector3 a, Vector3 b) { return glm::cross(a, b); }
inline float Distance(Vector3 a, Vector3 b) { return Magnitude(b - a); }
// The factor is clamped to 0..1 so an overshooting timer never leaves the segment.
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    // Weighted form so t = 1 lands exactly on b.
    return a * (1.0f - t) + b * t;
}
// Steps towards the target without passing it; a negative step moves away.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
// Removes the part along the normal; a zero normal leaves the vector as it is.
Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
// Unsigned, 0..180; 0 when either vector is zero.
float Angle(Vector3 from, Vector3 to);

// ---- Rotations ----

// Shortest turn taking one direction onto another; identity when either is zero.
Quaternion FromToRotation(Vector3 from, Vector3 to);
// LookRotation about the world's up: the turn about it, then the tilt, each from the cosine of
// its angle by the half-angle formulas. Independent square roots instead of a matrix's chain:
// it is asked for by every enemy and health bar in every frame.
inline Quaternion LookRotationAboutUp(Vector3 forward) {
    const float level = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    const float length = std::sqrt(level * level + forward.y * forward.y);
    if (!(length > NormalizeEpsilon)) return IdentityRotation();
    if (level <= NormalizeEpsilon * length) return FromToRotation(Vectors::Forward, Normalize(forward));
    const float cosTurn = forward.z / level;
    const float cosTilt = level / length;
    const float cTurn = std::sqrt(std::max(0.0f, 0.5f * (1.0f + cosTurn)));
    const float sTurn = std::copysign(std::sqrt(std::max(0.0f, 0.5f * (1.0f - cosTurn))), forward.x);
    const float cTilt = std::sqrt(std::max(0.0f, 0.5f * (1.0f + cosTilt)));
    const float sTilt = std::copysign(std::sqrt(std::max(0.0f, 0.5f * (1.0f - cosTilt))), -forward.y);
    return Quaternion{cTurn * cTilt, cTurn * sTilt, sTurn * cTilt, -sTurn * sTilt};
}

// Turns +z onto forward with y as close to up as possible. Identity for a zero forward; when
// forward is parallel to up the shortest turn from +z is used, so the result is never NaN.
inline Quaternion LookRotation(Vector3 forward, Vector3 up = Vectors::Up) {
    if (up == Vectors::Up) return LookRotationAboutUp(forward);
    const Vector3 z = Normalize(forward);
    if (z == Vectors::Zero) return IdentityRotation();
    Vector3 x = Cross(Normalize(up), z);
    const float xLength = Magnitude(x);
    if (xLength <= NormalizeEpsilon) return FromToRotation(Vectors::Forward, z);
    x /= xLength;
    const Vector3 y = Cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3{x, y, z}));
}
// Applies z first, then x, then y (roll, pitch, yaw), as authored angles expect.
Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
Quaternion Euler(Vector3 degrees);
// A zero axis gives the identity rather than NaN.
Quaternion AngleAxis(float degrees, Vector3 axis);
Quaternion Inverse(Quaternion q);
// Smallest angle taking one orientation onto the other, 0..180; q and -q count as equal.
float Angle(Quaternion a, Quaternion b);
// Normalised linear blend along the shorter arc; cheaper than Slerp, uneven in speed.
inline Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}
// Constant angular speed along the shorter arc; the factor is clamped to 0..1.
Quaternion Slerp(Quaternion a, Quaternion b, float t);
// Turns by at most maxDegrees without overshooting; a negative step turns away.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

}  // namespace Math

}  // namespace engine
