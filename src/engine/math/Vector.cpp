/*
 * Implements the vector arithmetic that is more than a one-liner, with shared helpers at the top.
 * Smoothing, stepping and length clamping are templates used by both Vector2 and Vector3, while
 * the spherical functions treat direction and length separately and meet in SlerpDirection(). A
 * vector no longer than kNormalizeEpsilon counts as having no direction: normalising it gives
 * zero, and callers branch on that. Nothing is stored between calls; SmoothDamp() keeps its
 * velocity in a variable owned by the caller.
 */
#include "engine/math/Vector.h"

#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {

// Angle() treats vectors whose length product is below this as zero.
constexpr float kAngleZeroLength = 1e-15f;
// Directions this close (cosine) are treated as parallel by the slerps.
constexpr float kParallelCosine = 0.9999f;

// Being noreturn, it lets the index operators end after their switch without returning a value.
[[noreturn]] void ThrowIndex(int i, const char* type) {
  throw std::out_of_range(std::string(type) + " index " + std::to_string(i) + " out of range");
}

// Both arguments carry the same factor, the product of the two lengths, which cancels in atan2, so
// the vectors need not be normalised. crossLength is not negative, so the result lies in [0, 180];
// dot 0 with crossLength 2 gives 90.
float AngleFromDotAndCross(float dot, float crossLength) {
  return std::atan2(crossLength, dot) * kRad2Deg;
}

// Some unit vector perpendicular to dir (dir assumed unit length).
Vector3 AnyPerpendicular(Vector3 dir) {
  Vector3 p = Vector3::Cross(dir, Vector3::Up());
  // The first cross product vanishes when dir is nearly vertical, within about 0.06 degrees. Right
  // is then almost perpendicular to dir, so the second one cannot vanish too.
  if (p.SqrMagnitude() < 1e-6f) p = Vector3::Cross(dir, Vector3::Right());
  return p.Normalized();
}

// Unit direction a rotated towards unit direction b by the fraction t of the angle between them.
Vector3 SlerpDirection(Vector3 a, Vector3 b, float t) {
  // Rounding can push the dot of two unit vectors slightly past 1, where acos would return NaN.
  const float cosine = Clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
  // Within about 0.8 degrees the perpendicular part of b is too small to give a reliable
  // direction, so a normalised straight blend is used.
  if (cosine > kParallelCosine) {
    Vector3 d = Vector3::LerpUnclamped(a, b, t).Normalized();
    return d == Vector3::Zero() ? a : d;
  }
  Vector3 ortho;
  if (cosine < -kParallelCosine) {
    // Opposite: any perpendicular plane will do, prefer turning about the up axis.
    Vector3 axis = AnyPerpendicular(a);
    ortho = Vector3::Cross(axis, a).Normalized();
  } else {
    // Removing the part of b along a leaves the direction in their common plane that is
    // perpendicular to a.
    ortho = (b - a * cosine).Normalized();
  }
  const float theta = std::acos(cosine) * t;
  // Walks the circle spanned by a and ortho: t = 0 gives a and t = 1 gives b. From +X to +Y at t =
  // 0.5, theta is 45 degrees and the result (0.7071, 0.7071, 0).
  return a * std::cos(theta) + ortho * std::sin(theta);
}

// Blends the lengths linearly and the directions along the arc, so lengths 1 and 3 give 2 halfway.
// If just one input has no direction, the other's is used throughout; if both lack one, a plain
// linear blend avoids dividing by zero.
Vector3 SlerpImpl(Vector3 a, Vector3 b, float t) {
  const float lenA = a.Magnitude();
  const float lenB = b.Magnitude();
  const float length = LerpUnclamped(lenA, lenB, t);
  const bool zeroA = lenA <= kNormalizeEpsilon;
  const bool zeroB = lenB <= kNormalizeEpsilon;
  if (zeroA && zeroB) return Vector3::LerpUnclamped(a, b, t);
  if (zeroA) return b / lenB * length;
  if (zeroB) return a / lenA * length;
  return SlerpDirection(a / lenA, b / lenB, t) * length;
}

// Moves current towards target like a critically damped spring. velocity is both input and output,
// so the caller must pass the same variable on each step and leave it alone in between.
template <class V>
V SmoothDampImpl(V current, V target, V& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // Written as a negation so that a NaN time step also returns here. Position and velocity stay as
  // they are, and the division by deltaTime below cannot meet zero.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates e^-x without calling exp: for x = 1 it gives 0.368.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const V originalTarget = target;
  V change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float sqrLength = change.SqrMagnitude();
  if (sqrLength > maxChange * maxChange) change = change / std::sqrt(sqrLength) * maxChange;
  // After the distance is limited, the spring pulls towards a point no farther than maxChange
  // away. The true target was saved beforehand because the overshoot test needs it.
  target = current - change;
  const V temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * exp;
  V output = target + (change + temp) * exp;
  // Passed the target: stop exactly on it rather than oscillate around it.
  if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    // output was just set to originalTarget, so this makes the velocity zero and the next step
    // starts at rest.
    velocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

// Compares squared distances and takes the root only when a step is needed. From (0, 0) to (3, 4)
// with a limit of 2.5, the distance is 5 and the result (1.5, 2). A negative limit skips the
// arrival test and moves away from the target; equal points return early, before the division by
// the distance.
template <class V>
V MoveTowardsImpl(V current, V target, float maxDistanceDelta) {
  const V diff = target - current;
  const float sqrDist = diff.SqrMagnitude();
  if (sqrDist == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + diff / std::sqrt(sqrDist) * maxDistanceDelta;
}

template <class V>
V ClampMagnitudeImpl(V v, float maxLength) {
  const float sqr = v.SqrMagnitude();
  // sqr exceeds a square here, so it is positive and the division is sound. (3, 4) limited to 2.5
  // becomes (1.5, 2).
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

}  // namespace

// --- Vector2 -------------------------------------------------------------------------------------

float& Vector2::operator[](int i) {
  switch (i) {
    case 0:
      return x;
    case 1:
      return y;
  }
  ThrowIndex(i, "Vector2");
}
float Vector2::operator[](int i) const {
  // The cast only shares the switch and the range check; the element is read and returned by
  // value, so a const object is not modified.
  return const_cast<Vector2&>(*this)[i];
}

Vector2 Vector2::Normalized() const {
  const float m = Magnitude();
  return m > kNormalizeEpsilon ? *this / m : Zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) {
  return (a - b).Magnitude();
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  if (std::sqrt(from.SqrMagnitude() * to.SqrMagnitude()) < kAngleZeroLength) return 0.0f;
  return AngleFromDotAndCross(Dot(from, to), Abs(from.x * to.y - from.y * to.x));
}

// The sign comes from the 2D cross product: +X to +Y is +90, and +Y to +X is -90.
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}
Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) {
  return a + (b - a) * t;
}
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector2 Vector2::Min(Vector2 a, Vector2 b) {
  return {engine::Min(a.x, b.x), engine::Min(a.y, b.y)};
}
Vector2 Vector2::Max(Vector2 a, Vector2 b) {
  return {engine::Max(a.x, b.x), engine::Max(a.y, b.y)};
}
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  return ClampMagnitudeImpl(v, maxLength);
}
// normal must have unit length, or the bounce is scaled wrongly. (1, -1) off the normal (0, 1) has
// dot -1 and gives (1, 1).
Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
  return direction - normal * (2.0f * Dot(normal, direction));
}
Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  return SmoothDampImpl(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                            float deltaTime) {
  return SmoothDampImpl(current, target, velocity, smoothTime, kInfinity, deltaTime);
}

// --- Vector3 -------------------------------------------------------------------------------------

float& Vector3::operator[](int i) {
  switch (i) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
  }
  ThrowIndex(i, "Vector3");
}
float Vector3::operator[](int i) const {
  return const_cast<Vector3&>(*this)[i];
}

Vector3 Vector3::Normalized() const {
  const float m = Magnitude();
  return m > kNormalizeEpsilon ? *this / m : Zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) {
  return (a - b).Magnitude();
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  if (std::sqrt(from.SqrMagnitude() * to.SqrMagnitude()) < kAngleZeroLength) return 0.0f;
  // atan2 keeps precision for nearly parallel vectors, where acos(dot) loses it.
  return AngleFromDotAndCross(Dot(from, to), Cross(from, to).Magnitude());
}

// axis only decides the sign; the angle is still measured directly between the vectors, not around
// axis. +Z to +X with axis +Y gives +90.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}
Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
  return a + (b - a) * t;
}
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  return SlerpImpl(a, b, Clamp01(t));
}
Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  return SlerpImpl(a, b, t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  return MoveTowardsImpl(current, target, maxDistanceDelta);
}

// Turns the direction and changes the length independently, each by at most its own limit.
Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  const float lenA = current.Magnitude();
  const float lenB = target.Magnitude();
  const float length = engine::MoveTowards(lenA, lenB, maxMagnitudeDelta);
  if (lenA <= kNormalizeEpsilon || lenB <= kNormalizeEpsilon) {
    // With one direction missing there is nothing to turn, so only the length moves. If both are
    // missing, Normalized() yields zero and so does the result.
    const Vector3 dir = lenA > kNormalizeEpsilon ? current / lenA : target.Normalized();
    return dir * length;
  }
  const Vector3 a = current / lenA;
  const Vector3 b = target / lenB;
  const float angle = std::acos(Clamp(Dot(a, b), -1.0f, 1.0f));
  // Keeps the division below from meeting a zero angle.
  if (angle <= 0.0f) return b * length;
  const float t = engine::Min(1.0f, maxRadiansDelta / angle);
  return SlerpDirection(a, b, t) * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  return SmoothDampImpl(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime) {
  return SmoothDampImpl(current, target, velocity, smoothTime, kInfinity, deltaTime);
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqr = Dot(onNormal, onNormal);
  // Dividing by sqr lets onNormal have any length: (3, 4, 0) on (2, 0, 0) gives 6 / 4 = 1.5 and so
  // (3, 0, 0). Below the smallest normal float that quotient is no longer dependable.
  if (sqr < std::numeric_limits<float>::min()) return Zero();
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  // A degenerate planeNormal projects to zero, so v comes back unchanged.
  return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - normal * (2.0f * Dot(normal, direction));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  return ClampMagnitudeImpl(v, maxLength);
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
  return {engine::Min(a.x, b.x), engine::Min(a.y, b.y), engine::Min(a.z, b.z)};
}
Vector3 Vector3::Max(Vector3 a, Vector3 b) {
  return {engine::Max(a.x, b.x), engine::Max(a.y, b.y), engine::Max(a.z, b.z)};
}

// normal takes priority: it keeps its direction, and tangent is bent to fit. The fallback for
// normal must come before the projection, which needs a unit normal to work against. A tangent
// that is zero or parallel to normal is replaced by an arbitrary perpendicular.
void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  normal = normal.Normalized();
  if (normal == Zero()) normal = Forward();
  tangent = ProjectOnPlane(tangent, normal).Normalized();
  if (tangent == Zero()) tangent = AnyPerpendicular(normal);
}

// --- Vector4 -------------------------------------------------------------------------------------

float& Vector4::operator[](int i) {
  switch (i) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    case 3:
      return w;
  }
  ThrowIndex(i, "Vector4");
}
float Vector4::operator[](int i) const {
  return const_cast<Vector4&>(*this)[i];
}

Vector4 Vector4::Normalized() const {
  const float m = Magnitude();
  return m > kNormalizeEpsilon ? *this / m : Zero();
}
float Vector4::Distance(Vector4 a, Vector4 b) {
  return (a - b).Magnitude();
}
Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}
Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t) {
  return a + (b - a) * t;
}

// --- text ----------------------------------------------------------------------------------------

std::string ToString(const Vector2& v) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
  return buf;
}
std::string ToString(const Vector3& v) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}
std::string ToString(const Vector4& v) {
  // Even the largest float prints as 39 digits before the point, so four of them fit well within
  // the buffer.
  char buf[512];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f, %.2f)", v.x, v.y, v.z, v.w);
  return buf;
}

}  // namespace engine
