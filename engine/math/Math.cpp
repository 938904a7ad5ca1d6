#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::Math {

namespace {

// Near this dot the arc is too short for sin(theta) to divide by; a linear blend is exact enough.
constexpr float SlerpLinearThreshold = 1.0f - 1e-6f;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Extrapolates for factors outside 0..1, which RotateTowards needs for negative steps.
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > SlerpLinearThreshold) return glm::normalize(a * (1.0f - t) + b * t);
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return glm::normalize(a * wa + b * wb);
}

}  // namespace

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float distance = Magnitude(delta);
    if (distance == 0.0f || distance <= maxDistanceDelta) return target;
    return current + delta / distance * maxDistanceDelta;
}

Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    const float sqrLength = SqrMagnitude(planeNormal);
    if (sqrLength <= NormalizeEpsilon * NormalizeEpsilon) return vector;
    return vector - planeNormal * (Dot(vector, planeNormal) / sqrLength);
}

float Angle(Vector3 from, Vector3 to) {
    // atan2 keeps small and near-180 angles accurate where acos of the dot loses them.
    return glm::degrees(std::atan2(Magnitude(Cross(from, to)), Dot(from, to)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = Normalize(from);
    const Vector3 b = Normalize(to);
    if (a == Vectors::Zero || b == Vectors::Zero) return IdentityRotation();
    const float d = Dot(a, b);
    if (d < -SlerpLinearThreshold) {
        // Opposite directions: any axis perpendicular to them serves for the half turn.
        Vector3 axis = Cross(Vectors::Right, a);
        if (SqrMagnitude(axis) < 1e-6f) axis = Cross(Vectors::Up, a);
        return AngleAxis(180.0f, axis);
    }
    // Half-way quaternion: (1 + cos, sin * axis) normalises to the half-angle form without trig.
    const Vector3 c = Cross(a, b);
    return glm::normalize(Quaternion{1.0f + d, c.x, c.y, c.z});
}

Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
    return AngleAxis(yDegrees, Vectors::Up) * AngleAxis(xDegrees, Vectors::Right) *
           AngleAxis(zDegrees, Vectors::Forward);
}

Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = Normalize(axis);
    if (n == Vectors::Zero) return IdentityRotation();
    return glm::angleAxis(glm::radians(degrees), n);
}

Quaternion Inverse(Quaternion q) { return glm::inverse(q); }

float Angle(Quaternion a, Quaternion b) {
    // The relative rotation's half angle via atan2 never sees a cosine above 1, and stays
    // accurate for tiny angles; |w| makes q and -q the same orientation.
    const Quaternion r = glm::conjugate(a) * b;
    const float sinHalf = Magnitude(Vector3{r.x, r.y, r.z});
    return glm::degrees(2.0f * std::atan2(sinHalf, std::abs(r.w)));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine::Math
