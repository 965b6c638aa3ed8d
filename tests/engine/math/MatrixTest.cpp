/*
 * Pins the matrix storage layout, transform order, inverse and camera projections. Layout comes
 * first because the later expectations build on it: vectors are columns, and translation sits in
 * the last column. Transform results are compared within a tolerance using the helpers from
 * MathTestUtil.h, while layout checks are exact.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "MathTestUtil.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
namespace {

constexpr float kTol = 1e-5f;

TEST(Matrix4x4Layout, ColumnMajorWithTranslationInColumnThree) {
  const Matrix4x4 t = Matrix4x4::Translate(Vector3{1, 2, 3});
  // Element (row, column) is stored at m[column * 4 + row], so the x translation at (0, 3) is
  // m[12].
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(0, 3), 1.0f);
  EXPECT_EQ(t.GetColumn(3), (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(t.GetRow(0), (Vector4{1, 0, 0, 1}));
  EXPECT_EQ(t.GetPosition(), (Vector3{1, 2, 3}));
  EXPECT_TRUE(Matrix4x4{}.IsIdentity());
  Matrix4x4 m;
  m.SetColumn(1, Vector4{5, 6, 7, 8});
  EXPECT_EQ(m(2, 1), 7.0f);
  // Overwrites the 8 that SetColumn left at (3, 1) with 2; that element is m[1 * 4 + 3].
  m.SetRow(3, Vector4{1, 2, 3, 4});
  EXPECT_EQ(m.m[7], 2.0f);
  EXPECT_EQ(m.Transpose()(1, 3), 2.0f);
  EXPECT_THROW(m.GetColumn(4), std::out_of_range);
  EXPECT_THROW(m.SetRow(-1, Vector4{}), std::out_of_range);
}

TEST(Matrix4x4Transform, TrsAppliesScaleRotationTranslation) {
  const Vector3 pos{1, 2, 3};
  const Quaternion rot = Quaternion::Euler(0, 90, 0);
  const Matrix4x4 m = Matrix4x4::TRS(pos, rot, Vector3{2, 2, 2});
  // Scale gives (0, 0, 2), the yaw turns it to (2, 0, 0), and adding the position gives (3, 2, 3).
  EXPECT_VEC_NEAR(m.MultiplyPoint3x4(Vector3::Forward()), (Vector3{3, 2, 3}), kTol);
  EXPECT_VEC_NEAR(m.MultiplyPoint(Vector3::Forward()), (Vector3{3, 2, 3}), kTol);
  // A direction ignores the translation but keeps the scale.
  EXPECT_VEC_NEAR(m.MultiplyVector(Vector3::Forward()), (Vector3{2, 0, 0}), kTol);

  const Quaternion q = Quaternion::Euler(20, -70, 35);
  // Unequal scales expose a wrong order, which the uniform scale above cannot, since it commutes
  // with rotation.
  const Matrix4x4 n = Matrix4x4::TRS(pos, q, Vector3{2, 3, 4});
  const Vector3 p{0.5f, -1, 2};
  EXPECT_VEC_NEAR(n.MultiplyPoint3x4(p), pos + q * Vector3::Scale(p, Vector3{2, 3, 4}), 1e-4f);
  EXPECT_ROT_NEAR(n.Rotation(), q, 1e-5f);
  EXPECT_VEC_NEAR(n.LossyScale(), (Vector3{2, 3, 4}), 1e-5f);
  // operator* agrees with Vector4 multiplication.
  const Vector4 h = n * Vector4{p.x, p.y, p.z, 1};
  EXPECT_VEC_NEAR(ToVector3(h), n.MultiplyPoint3x4(p), kTol);
}

TEST(Matrix4x4Transform, ProductAppliesRightOperandFirst) {
  const Matrix4x4 t = Matrix4x4::Translate(Vector3::Right());
  const Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
  // Rotate then translate: forward -> right -> 2 right.
  EXPECT_VEC_NEAR((t * r).MultiplyPoint(Vector3::Forward()), (Vector3{2, 0, 0}), kTol);
  // Translate then rotate: forward + right -> right + back.
  EXPECT_VEC_NEAR((r * t).MultiplyPoint(Vector3::Forward()), (Vector3{1, 0, -1}), kTol);
}

TEST(Matrix4x4Transform, InverseUndoesAndSingularGivesZero) {
  const Matrix4x4 m =
      Matrix4x4::TRS(Vector3{4, -2, 7}, Quaternion::Euler(30, 60, -10), Vector3{1, 2, 0.5f});
  const Matrix4x4 inv = m.Inverse();
  const Vector3 p{1, 2, 3};
  EXPECT_VEC_NEAR(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
  const Matrix4x4 id = inv * m;
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], Matrix4x4::Identity().m[i], 1e-5f) << i;

  const Matrix4x4 flat = Matrix4x4::Scale(Vector3{1, 0, 1});
  // A zero scale on y flattens space, so no inverse exists. The zero matrix is the result callers
  // can test for.
  EXPECT_EQ(flat.Determinant(), 0.0f);
  EXPECT_EQ(flat.Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4Projection, CameraLooksDownPlusZ) {
  // Arguments are vertical field of view in degrees, aspect, near and far. Depth maps to -1..1 but
  // not linearly: 10 already lands near 0.82, which is why the edge check below takes its z from
  // the matrix itself.
  const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
  EXPECT_VEC_NEAR(p.MultiplyPoint(Vector3{0, 0, 1}), (Vector3{0, 0, -1}), kTol);
  EXPECT_VEC_NEAR(p.MultiplyPoint(Vector3{0, 0, 100}), (Vector3{0, 0, 1}), 1e-4f);
  // 90 degrees vertical: at depth 10 the top edge is y = 10; aspect 2 puts the right edge at 20.
  EXPECT_VEC_NEAR(p.MultiplyPoint(Vector3{20, 10, 10}),
                  (Vector3{1, 1, p.MultiplyPoint(Vector3{0, 0, 10}).z}), kTol);

  // Orthographic depth is linear, with near 0 going to -1 and far 10 to 1.
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0, 10);
  EXPECT_VEC_NEAR(o.MultiplyPoint(Vector3{4, 2, 0}), (Vector3{1, 1, -1}), kTol);
  EXPECT_VEC_NEAR(o.MultiplyPoint(Vector3{-4, 0, 10}), (Vector3{-1, 0, 1}), kTol);

  // The result places an object at the first point facing the second. It is not a view matrix,
  // which would be the inverse.
  const Matrix4x4 look = Matrix4x4::LookAt(Vector3{0, 0, -5}, Vector3{5, 0, -5});
  EXPECT_VEC_NEAR(look.MultiplyVector(Vector3::Forward()), Vector3::Right(), kTol);
  EXPECT_VEC_NEAR(look.GetPosition(), (Vector3{0, 0, -5}), kTol);
}

}  // namespace
}  // namespace engine
