/*
 * Builds, blends and takes apart rotations, with no state kept between calls. The constructors
 * from angles and directions, the spherical blend and the read-back functions work in double and
 * narrow to float only at the end, while the cheaper helpers stay in float. LookRotation() turns
 * an orthonormal basis into a quaternion through FromBasis() and falls back to FromToRotation()
 * when the basis cannot be built. Slerp() and RotateTowards() both end in SlerpUnclamped(), and
 * Lerp() in LerpUnclamped().
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// Directions whose cosine is beyond this are treated as parallel / opposite.
constexpr double kParallelCosine = 1.0 - 1e-7;
// Closer to opposite than this, the cross product no longer gives a usable axis.
constexpr double kOppositeCosine = 1.0 - 1e-12;
// Below this length a look direction or cross product is treated as zero.
constexpr float kZeroLength = 1e-6f;
// cos(pitch) below this counts as gimbal lock (pitch within ~0.0006 degrees of +-90).
constexpr double kGimbalCosine = 1e-5;
// Euler angles this close below 360 read back as 0, so results stay in [0, 360).
constexpr double kWrapSnapDeg = 1e-4;
constexpr double kPiD = 3.14159265358979323846;
constexpr double kRad2DegD = 180.0 / kPiD;
constexpr double kDeg2RadD = kPiD / 180.0;

// Intermediate result of any length. Except in Euler(), it goes through ToFloat(), which
// normalises it, so the callers need not do so.
struct QuatD {
  double x, y, z, w;
};

// Normalises before narrowing, so only the final rounding to float is left as error. (0, 0, 2, 2)
// has n = 2.828 and becomes (0, 0, 0.7071, 0.7071). An exact zero gives the identity instead of a
// division by zero.
Quaternion ToFloat(QuatD q) {
  const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (n == 0.0) return Quaternion::Identity();
  return {static_cast<float>(q.x / n), static_cast<float>(q.y / n), static_cast<float>(q.z / n),
          static_cast<float>(q.w / n)};
}

// Rotation whose matrix has the given orthonormal columns (Shepperd's method, stable for every
// rotation).
Quaternion FromBasis(const double r[3], const double u[3], const double f[3]) {
  // m[row][col]
  const double m00 = r[0], m01 = u[0], m02 = f[0];
  const double m10 = r[1], m11 = u[1], m12 = f[1];
  const double m20 = r[2], m21 = u[2], m22 = f[2];
  const double trace = m00 + m11 + m22;
  QuatD q;
  // For a rotation matrix the trace is 4w^2 - 1, so this branch means |w| > 0.5 and s = 4|w| is a
  // divisor well away from zero. The identity has trace 3, s = 4 and w = 1.
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 > m11 && m00 > m22) {
    // With w small, the largest diagonal entry marks the largest of x, y and z, which is then at
    // least 0.5, and s is four times it. A half turn about X has diagonal (1, -1, -1), so s = 4
    // and q = (1, 0, 0, 0).
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  return ToFloat(q);
}

double WrapDegrees(double deg) {
  deg = std::fmod(deg, 360.0);
  // fmod keeps the sign of its input: -450 becomes -90 and then 270.
  if (deg < 0.0) deg += 360.0;
  // Rounding noise just below zero would otherwise read as almost a full turn: -0.00001 becomes
  // 359.99999 and then 0.
  if (deg >= 360.0 - kWrapSnapDeg) deg = 0.0;
  return deg;
}

// out must not overlap a or b, because out[0] is written before a[0] and b[0] are read for the
// other two components.
void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// Leaves v untouched and returns false when it is too short to have a direction; callers use the
// result to pick their fallback.
bool NormalizeD(double v[3]) {
  const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (n < kZeroLength) return false;
  v[0] /= n;
  v[1] /= n;
  v[2] /= n;
  return true;
}

}  // namespace

// Multiplies the three half-angle quaternions. The factors have unit length, so the product needs
// no normalising. Euler(0, 90, 0) gives (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const double hx = xDeg * kDeg2RadD * 0.5, hy = yDeg * kDeg2RadD * 0.5,
               hz = zDeg * kDeg2RadD * 0.5;
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  // qY * qX * qZ expanded.
  const double yxX = cy * sx, yxY = sy * cx, yxZ = -sy * sx, yxW = cy * cx;  // qY * qX
  // (qY * qX) * (0, 0, sz, cz)
  QuatD q;
  q.x = yxX * cz + yxY * sz;
  q.y = yxY * cz - yxX * sz;
  q.z = yxW * sz + yxZ * cz;
  q.w = yxW * cz - yxZ * sz;
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
          static_cast<float>(q.w)};
}

// The axis is normalised first, so its length does not affect the angle. The angle is not wrapped:
// 360 degrees gives w = -1, which is the same rotation as the identity.
Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  double a[3] = {axis.x, axis.y, axis.z};
  if (!NormalizeD(a)) return Identity();
  const double half = angleDeg * kDeg2RadD * 0.5;
  const double s = std::sin(half);
  return {static_cast<float>(a[0] * s), static_cast<float>(a[1] * s), static_cast<float>(a[2] * s),
          static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  double f[3] = {from.x, from.y, from.z};
  double t[3] = {to.x, to.y, to.z};
  if (!NormalizeD(f) || !NormalizeD(t)) return Identity();
  const double d = f[0] * t[0] + f[1] * t[1] + f[2] * t[2];
  // Near a half turn both the cross product and 1 + d shrink to zero, and normalising them would
  // only amplify rounding noise.
  if (d <= -kOppositeCosine) {
    // Half turn: about up projected onto the plane perpendicular to from, else about right.
    double axis[3] = {0.0 - f[1] * f[0], 1.0 - f[1] * f[1], 0.0 - f[1] * f[2]};
    // Fails when from is vertical, as up then has no part perpendicular to it. The projection of
    // right has length close to 1 in that case, so the second call succeeds.
    if (!NormalizeD(axis)) {
      axis[0] = 1.0 - f[0] * f[0];
      axis[1] = -f[0] * f[1];
      axis[2] = -f[0] * f[2];
      NormalizeD(axis);
    }
    return {static_cast<float>(axis[0]), static_cast<float>(axis[1]), static_cast<float>(axis[2]),
            0.0f};
  }
  double c[3];
  Cross(f, t, c);
  // The cross product has length sin(a) and the last term is 1 + cos(a), which stand in the ratio
  // sin(a/2) to cos(a/2). Normalising therefore yields the half-angle form without trigonometry.
  // +X to +Y gives (0, 0, 1, 1), then (0, 0, 0.7071, 0.7071).
  return ToFloat({c[0], c[1], c[2], 1.0 + d});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  double f[3] = {forward.x, forward.y, forward.z};
  if (!NormalizeD(f)) return Identity();
  const double u0[3] = {up.x, up.y, up.z};
  double r[3];
  // The operand order fixes the handedness: up +Y and forward +Z must give right +X.
  Cross(u0, f, r);
  if (!NormalizeD(r)) return FromToRotation(Vector3::Forward(), forward);
  double u[3];
  // up is rebuilt from the other two axes, since the caller's up need not be perpendicular to
  // forward. f and r are perpendicular unit vectors, so u already has unit length.
  Cross(f, r, u);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float n2 = Dot(q, q);
  if (n2 == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2};
}

// For unit rotations |dot| is the cosine of half the angle, hence the doubling: 0.7071 gives 90
// degrees. Abs() treats q and -q alike, and Min() keeps a dot rounded above 1 from turning acos
// into NaN.
float Quaternion::Angle(Quaternion a, Quaternion b) {
  if (a == b) return 0.0f;
  const float d = engine::Min(Abs(Dot(a, b)), 1.0f);
  return std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  double ax = a.x, ay = a.y, az = a.z, aw = a.w;
  double bx = b.x, by = b.y, bz = b.z, bw = b.w;
  double d = ax * bx + ay * by + az * bz + aw * bw;
  if (d < 0.0) {  // take the shorter arc
    bx = -bx, by = -by, bz = -bz, bw = -bw;
    d = -d;
  }
  double wa, wb;
  // sin(theta) nears zero here, so linear weights replace the division; ToFloat() restores unit
  // length. The sign flip above leaves d at 0 or more, so theta is at most 90 degrees and opposite
  // inputs need no case of their own.
  if (d > kParallelCosine) {
    wa = 1.0 - t;
    wb = t;
  } else {
    const double theta = std::acos(std::min(d, 1.0));
    const double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return ToFloat({ax * wa + bx * wb, ay * wa + by * wb, az * wa + bz * wb, aw * wa + bw * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  // Flipping the weight of b has the same effect as negating b, which is the same rotation reached
  // by the shorter way.
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float u = 1.0f - t;
  const float v = t * sign;
  return Normalize({a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Avoids dividing by zero. Angle() returns 0 for rotations that compare equal, so a nearly
  // finished turn lands exactly on to.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t and
  // turns away from to.
  return SlerpUnclamped(from, to, engine::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float n = std::sqrt(Dot(q, q));
  if (n < kZeroLength) return Identity();
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Vector3 Quaternion::EulerAngles() const {
  const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (n == 0.0) return Vector3::Zero();
  const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
  // Rotation matrix entries of Y(yaw) * X(pitch) * Z(roll): m12 = -sin(pitch),
  // m02 / m22 = tan(yaw), m10 / m11 = tan(roll).
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m01 = 2.0 * (qx * qy - qw * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  // m10 and m11 are cos(pitch) times the sine and cosine of the roll. The root is never negative,
  // so pitch comes out within [-90, 90] before wrapping.
  const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
  double pitch, yaw, roll;
  if (cosPitch < kGimbalCosine) {
    // Yaw and roll turn about the same axis: keep roll at 0 and fold it into the yaw.
    const double sinPitch = m12 < 0.0 ? 1.0 : -1.0;
    pitch = sinPitch > 0.0 ? 90.0 : -90.0;
    // With cos(pitch) near zero, the entries used for yaw and roll below vanish, but m00 and m01
    // still hold the combined turn: yaw - roll at +90, yaw + roll at -90. Euler(90, 50, 20) reads
    // back as about (90, 30, 0).
    yaw = std::atan2(sinPitch * m01, m00) * kRad2DegD;
    roll = 0.0;
  } else {
    pitch = std::atan2(-m12, cosPitch) * kRad2DegD;
    yaw = std::atan2(m02, m22) * kRad2DegD;
    roll = std::atan2(m10, m11) * kRad2DegD;
  }
  // Wrapping moves downward or negative angles up by a full turn, so a pitch of -30 is returned as
  // 330.
  return {static_cast<float>(WrapDegrees(pitch)), static_cast<float>(WrapDegrees(yaw)),
          static_cast<float>(WrapDegrees(roll))};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (n == 0.0) {
    angleDeg = 0.0f;
    axis = Vector3::Right();
    return;
  }
  const double qw = std::clamp(w / n, -1.0, 1.0);
  const double s = std::sqrt(1.0 - qw * qw);
  // A negative w gives an angle above 180 instead of a flipped axis: (0, 0.7071, 0, -0.7071) reads
  // as 270 degrees about +Y.
  angleDeg = static_cast<float>(2.0 * std::acos(qw) * kRad2DegD);
  // s is the length of the normalised vector part. Near zero it holds no usable direction, and the
  // angle is then close to 0 or 360.
  if (s < 1e-7) {
    axis = Vector3::Right();
    return;
  }
  axis = {static_cast<float>(x / n / s), static_cast<float>(y / n / s),
          static_cast<float>(z / n / s)};
}

// Needs two cross products and no matrix. For a yaw of 90 degrees and v = (0, 0, 1), t is (1.4142,
// 0, 0), and the sum (0, 0, 1) + (1, 0, 0) + (0, 0, -1) gives (1, 0, 0).
Vector3 operator*(Quaternion q, Vector3 v) {
  // v + 2w (u x v) + 2 u x (u x v), u = (x, y, z).
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

bool operator==(Quaternion a, Quaternion b) {
  // The zero quaternion has a dot of 0 with itself, so only this exact test makes it equal to
  // itself.
  if (a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) return true;
  // The tolerance makes equality non-transitive: a chain of small turns can match step by step
  // while its ends differ.
  return Abs(Quaternion::Dot(a, b)) > kQuaternionEqualDot;
}

std::string ToString(const Quaternion& q) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
  return buf;
}

}  // namespace engine
