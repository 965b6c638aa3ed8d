// Rotations. Left-handed: a positive angle about an axis turns the next axis towards the one after
// (positive yaw turns +Z towards +X, positive pitch turns +Z towards -Y, positive roll turns +X
// towards +Y). Angles are in degrees.
#pragma once

#include <string>

#include "engine/math/Vector.h"

namespace engine {

// operator== on rotations: |dot| above this (about 0.16 degrees apart at most).
inline constexpr float kQuaternionEqualDot = 0.999999f;

struct Quaternion {
  // Default-constructed is the identity; Quaternion{0, 0, 0, 0} is the legal all-zero value.
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Roll about Z first, then pitch about X, then yaw about Y: Euler = Y * X * Z.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // Identity for a zero axis.
  static Quaternion AngleAxis(float angleDeg, Vector3 axis);
  // Rotation mapping +Z to forward and +Y as close to up as possible. Identity for a zero
  // forward; when forward is parallel to up, the shortest rotation from +Z to forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // Shortest rotation taking the direction from to the direction to. A half turn picks an axis
  // perpendicular to from, preferring one in the plane of from and up (so Forward -> Back yaws).
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Conjugate divided by the squared norm (the conjugate for unit rotations); zero stays zero.
  static Quaternion Inverse(Quaternion q);
  // Angle in degrees [0, 180] between two rotations; 0 when they are equal (operator==).
  static float Angle(Quaternion a, Quaternion b);
  static float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The raw dot product above kQuaternionEqualDot, with no sign folding: q and -q differ and the
  // all-zero value equals nothing, itself included. For code that stores a rotation to compare
  // against later and must see a stored all-zero value as "no rotation yet".
  static bool EqualsNoFlip(Quaternion a, Quaternion b) { return Dot(a, b) > kQuaternionEqualDot; }
  // Spherical interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc; cheaper, not constant speed.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegreesDelta, never past to.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  // Unit length; identity when the length is (nearly) zero.
  static Quaternion Normalize(Quaternion q);

  Quaternion Normalized() const { return Normalize(*this); }
  // Euler angles (degrees) that Euler() turns back into this rotation, each in [0, 360). At a
  // pitch of +-90 degrees the roll is reported as 0 and folded into the yaw.
  Vector3 EulerAngles() const;
  // angle in degrees [0, 360]; axis unit length ((1, 0, 0) for no rotation).
  void ToAngleAxis(float& angleDeg, Vector3& axis) const;
  void SetFromToRotation(Vector3 from, Vector3 to) { *this = FromToRotation(from, to); }
  void SetLookRotation(Vector3 forward, Vector3 up = Vector3::Up()) {
    *this = LookRotation(forward, up);
  }
};

// Hamilton product: (a * b) * v rotates v by b first, then by a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates v, assuming a unit rotation. The zero quaternion leaves v unchanged (the formula
// degenerates to the identity), it does not collapse v to zero.
Vector3 operator*(Quaternion q, Vector3 v);
// Same rotation (q and -q are the same rotation). Every value also equals itself exactly, the zero
// quaternion included.
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) {
  return !(a == b);
}

// "(x, y, z, w)" with five decimals, for logs.
std::string ToString(const Quaternion& q);

}  // namespace engine
