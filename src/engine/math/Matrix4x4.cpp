/*
 * Builds, inverts and applies 4x4 transforms stored column by column, so element (row, col) is
 * m[col * 4 + row]. Vectors are columns multiplied on the right, which puts translation in m[12]
 * to m[14]. TRS is the base for the translate, rotate, scale and look-at builders, while
 * projections, inverse, transpose and determinant are handed to glm by copying the 16 floats
 * across and back.
 */
#include "engine/math/Matrix4x4.h"

#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

namespace engine {

namespace {

// Both layouts are column-major with the same element order.
glm::mat4 ToGlm(const Matrix4x4& a) {
  glm::mat4 g;
  // The raw copy is only valid while both types have the same size; a differing glm configuration
  // stops the build here.
  static_assert(sizeof(g) == sizeof(a.m));
  std::memcpy(&g, a.m, sizeof(a.m));
  return g;
}

Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 a;
  std::memcpy(a.m, &g, sizeof(a.m));
  return a;
}

// Runs before each row or column access, since a bad index would otherwise read or write outside
// m.
void CheckIndex(int index) {
  if (index < 0 || index > 3)
    throw std::out_of_range("Matrix4x4 index " + std::to_string(index) + " out of range");
}

}  // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
  const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 r;
  r.m[0] = (1.0f - (yy + zz)) * s.x;
  r.m[1] = (xy + wz) * s.x;
  r.m[2] = (xz - wy) * s.x;
  r.m[3] = 0.0f;
  r.m[4] = (xy - wz) * s.y;
  r.m[5] = (1.0f - (xx + zz)) * s.y;
  r.m[6] = (yz + wx) * s.y;
  r.m[7] = 0.0f;
  r.m[8] = (xz + wy) * s.z;
  r.m[9] = (yz - wx) * s.z;
  r.m[10] = (1.0f - (xx + yy)) * s.z;
  r.m[11] = 0.0f;
  r.m[12] = p.x;
  r.m[13] = p.y;
  r.m[14] = p.z;
  r.m[15] = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 position) {
  return TRS(position, Quaternion::Identity(), Vector3::One());
}
Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) {
  return TRS(Vector3::Zero(), rotation, Vector3::One());
}
Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
  return TRS(Vector3::Zero(), Quaternion::Identity(), scale);
}

// Left-handed, with depth mapped to [-1, 1]; Ortho uses the same convention. fovDeg is the
// vertical angle, and glm expects it in radians.
Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  return FromGlm(glm::perspectiveLH_NO(fovDeg * kDeg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  return FromGlm(glm::orthoLH_NO(left, right, bottom, top, zNear, zFar));
}

// Places an object at from, facing to, as a local-to-world matrix. A view matrix is the inverse of
// this.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Vector4 Matrix4x4::GetColumn(int index) const {
  CheckIndex(index);
  const float* c = m + index * 4;
  return {c[0], c[1], c[2], c[3]};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
  CheckIndex(index);
  float* c = m + index * 4;
  c[0] = column.x;
  c[1] = column.y;
  c[2] = column.z;
  c[3] = column.w;
}

Vector4 Matrix4x4::GetRow(int index) const {
  CheckIndex(index);
  // Neighbours in a row are four floats apart: row 1 is m[1], m[5], m[9], m[13].
  return {m[index], m[4 + index], m[8 + index], m[12 + index]};
}

void Matrix4x4::SetRow(int index, Vector4 row) {
  CheckIndex(index);
  m[index] = row.x;
  m[4 + index] = row.y;
  m[8 + index] = row.z;
  m[12 + index] = row.w;
}

Matrix4x4 Matrix4x4::Inverse() const {
  const glm::mat4 g = ToGlm(*this);
  // A singular matrix yields all zeros instead of a division by zero. The test is exact, so a
  // nearly singular matrix is still inverted and can give very large elements.
  if (glm::determinant(g) == 0.0f) return Zero();
  return FromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::Transpose() const {
  return FromGlm(glm::transpose(ToGlm(*this)));
}

float Matrix4x4::Determinant() const {
  return glm::determinant(ToGlm(*this));
}

bool Matrix4x4::IsIdentity() const {
  return *this == Identity();
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector3 r{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // For an affine matrix w is 1 and the division changes nothing; it matters for projections. When
  // w is 0 the point is returned undivided.
  if (w != 0.0f) r /= w;
  return r;
}

// Ignores the bottom row, so it matches MultiplyPoint only when that row is (0, 0, 0, 1), as TRS
// produces.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, as suits directions. Scale still applies, so the length can
// change.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Column lengths lose the sign: a scale of (-2, 1, 1) reads back as (2, 1, 1).
Vector3 Matrix4x4::LossyScale() const {
  return {Vector3{m[0], m[1], m[2]}.Magnitude(), Vector3{m[4], m[5], m[6]}.Magnitude(),
          Vector3{m[8], m[9], m[10]}.Magnitude()};
}

// Uses only the z and y columns, so a mirrored x axis does not show in the result.
Quaternion Matrix4x4::Rotation() const {
  const Vector3 forward{m[8], m[9], m[10]};
  const Vector3 up{m[4], m[5], m[6]};
  return Quaternion::LookRotation(forward, up);
}

// The product applies b first, then a. Summing into a separate r keeps both inputs intact while
// they are still being read.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
      r.m[col * 4 + row] = sum;
    }
  }
  return r;
}

// Keeps w and does not divide by it: pass w = 1 for points and w = 0 for directions.
Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
          a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
          a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
          a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// Exact, unlike the tolerant comparison of Color, so rounding left by a chain of products also
// makes IsIdentity false.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}

}  // namespace engine
