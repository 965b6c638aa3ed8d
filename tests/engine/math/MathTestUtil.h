// Tolerant comparisons with readable failure messages.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
// gtest printers, found by argument-dependent lookup.
inline void PrintTo(const Vector3& v, std::ostream* os) {
  *os << ToString(v);
}
// Inline, like the other functions here, so that several test sources can include this header
// without duplicate definitions at link time.
inline void PrintTo(const Vector2& v, std::ostream* os) {
  *os << ToString(v);
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << ToString(q);
}
}  // namespace engine

namespace engine::test {

// EXPECT_PRED_FORMAT3 passes the source text of its three arguments first, then their values; the
// text of tol is unused. The tolerance applies per axis, so two accepted points may lie up to tol
// * sqrt(3) apart.
inline ::testing::AssertionResult VecNear(const char* ae, const char* be, const char*, Vector3 a,
                                          Vector3 b, float tol) {
  if (Abs(a.x - b.x) <= tol && Abs(a.y - b.y) <= tol && Abs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ae << " = " << ToString(a) << " vs " << be << " = "
                                       << ToString(b) << " (tol " << tol << ")";
}

// Euler triples compared as angles, so 359.9999 and 0 count as equal.
inline ::testing::AssertionResult AnglesNear(const char* ae, const char* be, const char*, Vector3 a,
                                             Vector3 b, float tol) {
  // DeltaAngle gives the signed short way round, so 359.9999 against 0 differs by 0.0001 rather
  // than by almost 360.
  if (Abs(DeltaAngle(a.x, b.x)) <= tol && Abs(DeltaAngle(a.y, b.y)) <= tol &&
      Abs(DeltaAngle(a.z, b.z)) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ae << " = " << ToString(a) << " vs " << be << " = "
                                       << ToString(b) << " degrees (tol " << tol << ")";
}

// Same rotation: both rotate forward and up to the same place, within tol.
inline ::testing::AssertionResult RotNear(const char* ae, const char* be, const char*, Quaternion a,
                                          Quaternion b, float tol) {
  // Two directions are enough, since the images of forward and up also fix that of right. One
  // alone would miss any turn about itself. Comparing rotated vectors also makes q and -q equal.
  const Vector3 dirs[] = {Vector3::Forward(), Vector3::Up()};
  for (Vector3 d : dirs) {
    const Vector3 da = a * d, db = b * d;
    if (Abs(da.x - db.x) > tol || Abs(da.y - db.y) > tol || Abs(da.z - db.z) > tol)
      return ::testing::AssertionFailure()
             << ae << " = " << ToString(a) << " vs " << be << " = " << ToString(b) << " rotate "
             << ToString(d) << " to " << ToString(da) << " / " << ToString(db);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace engine::test

// Fully qualified names let the macros work from any namespace. Wrap a braced argument such as
// (Vector3{1, 2, 3}) in parentheses, or the preprocessor splits it at its commas.
#define EXPECT_VEC_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::engine::test::VecNear, a, b, tol)
#define EXPECT_ROT_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::engine::test::RotNear, a, b, tol)
#define EXPECT_ANGLES_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::engine::test::AnglesNear, a, b, tol)
