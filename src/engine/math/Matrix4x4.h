// 4x4 transform, column-major (m[column * 4 + row]) like the GPU expects; column 3 holds the
// translation, vectors are columns multiplied on the right (M * v).
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct Matrix4x4 {
  // Default-constructed is the identity, like Quaternion.
  float m[16] = {1.0f, 0.0f, 0.0f, 0.0f,  //
                 0.0f, 1.0f, 0.0f, 0.0f,  //
                 0.0f, 0.0f, 1.0f, 0.0f,  //
                 0.0f, 0.0f, 0.0f, 1.0f};

  static constexpr Matrix4x4 Identity() { return {}; }
  static constexpr Matrix4x4 Zero() {
    return {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             0.0f, 0.0f}};
  }
  // Scale first, then rotate, then translate.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 position);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);
  // Camera projections for a view space looking down +Z (the camera's forward), mapping the view
  // volume to clip space with x, y, z in [-1, 1] (near -> -1, far -> +1). fovDeg is vertical.
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Object-to-world transform of something at from looking at to (not a view matrix; invert it
  // for one).
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up = Vector3::Up());

  float& operator()(int row, int column) { return m[column * 4 + row]; }
  float operator()(int row, int column) const { return m[column * 4 + row]; }

  // Throws std::out_of_range outside 0..3.
  Vector4 GetColumn(int index) const;
  void SetColumn(int index, Vector4 column);
  Vector4 GetRow(int index) const;
  void SetRow(int index, Vector4 row);

  // The zero matrix for a singular matrix (instead of infinities).
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  float Determinant() const;
  bool IsIdentity() const;

  // Full projective transform with the divide by w (skipped when w is 0).
  Vector3 MultiplyPoint(Vector3 point) const;
  // Affine transform only (ignores the bottom row): cheaper for TRS matrices.
  Vector3 MultiplyPoint3x4(Vector3 point) const;
  // Rotation and scale only, no translation.
  Vector3 MultiplyVector(Vector3 vector) const;

  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  // Rotation part of a TRS matrix (scale removed; assumes no shear).
  Quaternion Rotation() const;
  // Lengths of the three basis columns (sign of a mirrored axis is lost).
  Vector3 LossyScale() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
// Exact element-wise comparison; use for change detection, not geometry.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
  return !(a == b);
}

}  // namespace engine
