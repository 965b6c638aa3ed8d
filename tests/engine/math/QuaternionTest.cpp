#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

constexpr float kTol = 1e-5f;
constexpr float kAngleTol = 1e-3f;

TEST(QuaternionEuler, AxisConventions) {
  // Positive yaw turns forward to right, positive pitch turns forward down, positive roll turns
  // right to up.
  EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
  EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
  EXPECT_EQ(Quaternion::Euler(Vector3{0, -90, 0}) * Vector3::Forward(), Vector3::Left());
}

TEST(QuaternionEuler, RollThenPitchThenYaw) {
  // Roll maps right to up, then pitch maps up to forward. Pitch-first would leave right alone
  // and then roll it to up.
  EXPECT_EQ(Quaternion::Euler(90, 0, 90) * Vector3::Right(), Vector3::Forward());
  // Roll maps right to up, yaw keeps up. Yaw-first would send right to back.
  EXPECT_EQ(Quaternion::Euler(0, 90, 90) * Vector3::Right(), Vector3::Up());
  const Quaternion composed =
      Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 10);
  EXPECT_EQ(Quaternion::Euler(20, 30, 10), composed);
}

struct EulerCase {
  Vector3 in;
  Vector3 out;
};

TEST(QuaternionEuler, ReadBackInZeroTo360) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 90, 0}, {0, 90, 0}},
      {{-10, 370, 0}, {350, 10, 0}},
      {{30, -45, 10}, {30, 315, 10}},
      {{0, 0, -90}, {0, 0, 270}},
      {{10, 200, 300}, {10, 200, 300}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, -0.001f, 0}, {0, 359.999f, 0}},
      // Pitch past vertical reads back as the equivalent (180 - p, y + 180, z + 180).
      {{100, 0, 0}, {80, 180, 180}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.in));
    const Vector3 e = Quaternion::Euler(c.in).EulerAngles();
    EXPECT_ANGLES_NEAR(e, c.out, kAngleTol);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
  }
}

TEST(QuaternionEuler, PitchNinetyFoldsRollIntoYaw) {
  // Looking straight down or up, yaw and roll turn about the same axis; roll reads back as 0.
  const EulerCase cases[] = {
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},    // looking down: yaw - roll
      {{-90, 30, 20}, {270, 50, 0}},  // looking up: yaw + roll
      {{270, 0, 0}, {270, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.in));
    const Quaternion q = Quaternion::Euler(c.in);
    const Vector3 e = q.EulerAngles();
    EXPECT_ANGLES_NEAR(e, c.out, kAngleTol);
    EXPECT_ROT_NEAR(Quaternion::Euler(e), q, 1e-4f);
  }
}

TEST(QuaternionEuler, RoundTripsOverAGrid) {
  for (float x = -170; x <= 180; x += 37.5f)
    for (float y = -350; y <= 360; y += 55)
      for (float z = -180; z <= 180; z += 45) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        const Vector3 e = q.EulerAngles();
        SCOPED_TRACE(ToString(Vector3{x, y, z}) + " -> " + ToString(e));
        EXPECT_ROT_NEAR(Quaternion::Euler(e), q, 1e-4f);
      }
  // Just off the pole the split between yaw and roll is ill-conditioned, the rotation is not.
  for (float x : {89.9f, 89.999f, 90.001f, -89.99f}) {
    const Quaternion q = Quaternion::Euler(x, 40, 25);
    SCOPED_TRACE(x);
    EXPECT_ROT_NEAR(Quaternion::Euler(q.EulerAngles()), q, 1e-4f);
  }
}

TEST(QuaternionLook, MapsForwardAndUp) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity());
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Down(), Vector3::Forward()),
            Quaternion::Euler(90, 0, 0));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Forward(), Vector3::Right()),
            Quaternion::Euler(0, 0, 270));
  // Up need not be perpendicular or unit length; forward need not be unit length.
  EXPECT_EQ(Quaternion::LookRotation(Vector3{0, 0, 5}, Vector3{0, 3, 3}), Quaternion::Identity());

  const Vector3 forwards[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0, -1, 0.01f}};
  const Vector3 ups[] = {{0, 1, 0}, {1, 1, 0}, {0, 0, -1}};
  for (Vector3 f : forwards)
    for (Vector3 u : ups) {
      SCOPED_TRACE(ToString(f) + " up " + ToString(u));
      const Quaternion q = Quaternion::LookRotation(f, u);
      EXPECT_VEC_NEAR(q * Vector3::Forward(), f.Normalized(), kTol);
      const Vector3 qUp = q * Vector3::Up();
      EXPECT_NEAR(Vector3::Dot(qUp, f.Normalized()), 0.0f, kTol);
      // Up ends up on the same side as the requested up, within the plane facing forward.
      EXPECT_VEC_NEAR(qUp, Vector3::ProjectOnPlane(u, f).Normalized(), 1e-4f);
      // right = cross(up, forward)
      EXPECT_VEC_NEAR(q * Vector3::Right(), Vector3::Cross(qUp, f.Normalized()), kTol);
    }
}

TEST(QuaternionLook, DegenerateInputs) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
  // Forward parallel to up: the shortest turn from +Z to forward.
  for (Vector3 f : {Vector3::Up(), Vector3::Down(), Vector3{0, 7, 0}}) {
    SCOPED_TRACE(ToString(f));
    const Quaternion q = Quaternion::LookRotation(f, Vector3::Up());
    EXPECT_EQ(q, Quaternion::FromToRotation(Vector3::Forward(), f));
    EXPECT_VEC_NEAR(q * Vector3::Forward(), f.Normalized(), kTol);
  }
  // A zero up is parallel to everything.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Right(), Vector3::Zero()),
            Quaternion::Euler(0, 90, 0));
}

TEST(QuaternionAngleAxis, RotatesAndReadsBack) {
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right());
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3{0, 2, 0}), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(Quaternion::AngleAxis(-90, Vector3::Right()) * Vector3::Forward(), Vector3::Up());
  // A third of a turn about the diagonal cycles the axes.
  const Quaternion third = Quaternion::AngleAxis(120, Vector3{1, 1, 1});
  EXPECT_EQ(third * Vector3::Right(), Vector3::Up());
  EXPECT_EQ(third * Vector3::Up(), Vector3::Forward());
  EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::Zero()), Quaternion::Identity());

  float angle = 0;
  Vector3 axis;
  third.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 120.0f, kAngleTol);
  EXPECT_VEC_NEAR(axis, Vector3::One().Normalized(), kTol);
  Quaternion::AngleAxis(250, Vector3::Down()).ToAngleAxis(angle, axis);
  EXPECT_EQ(Quaternion::AngleAxis(angle, axis), Quaternion::AngleAxis(250, Vector3::Down()));
  Quaternion::Identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_NEAR(axis.Magnitude(), 1.0f, kTol);
}

TEST(QuaternionFromTo, ShortestRotation) {
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Right()),
            Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(Quaternion::FromToRotation(Vector3{0, 0, 5}, Vector3{0, 3, 0}) * Vector3::Forward(),
            Vector3::Up());
  EXPECT_EQ(Quaternion::FromToRotation(Vector3{1, 2, 3}, Vector3{1, 2, 3}), Quaternion::Identity());
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
  const Vector3 from{1, 2, 3}, to{-2, 0.5f, 1};
  const Quaternion q = Quaternion::FromToRotation(from, to);
  EXPECT_VEC_NEAR(q * from.Normalized(), to.Normalized(), kTol);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(from, to), kAngleTol);
  // The axis is perpendicular to both: it stays put.
  const Vector3 axis = Vector3::Cross(from, to).Normalized();
  EXPECT_VEC_NEAR(q * axis, axis, kTol);
}

TEST(QuaternionFromTo, HalfTurns) {
  // Forward to back turns about up (a yaw) rather than flipping over.
  const Quaternion flip = Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back());
  EXPECT_EQ(flip * Vector3::Forward(), Vector3::Back());
  EXPECT_EQ(flip * Vector3::Up(), Vector3::Up());
  for (Vector3 v : {Vector3::Up(), Vector3::Right(), Vector3{1, -2, 0.5f}}) {
    SCOPED_TRACE(ToString(v));
    const Quaternion q = Quaternion::FromToRotation(v, -v);
    EXPECT_VEC_NEAR(q * v, -v, kTol);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), 180.0f, kAngleTol);
  }
  // Nearly opposite still lands exactly on the target.
  const Vector3 nearBack{1e-4f, 0, -1};
  EXPECT_VEC_NEAR(Quaternion::FromToRotation(Vector3::Forward(), nearBack) * Vector3::Forward(),
                  nearBack.Normalized(), kTol);
}

TEST(QuaternionCompare, EqualityIsSameRotation) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_EQ(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));  // q and -q are one rotation
  EXPECT_EQ(Quaternion::Euler(0, 0.1f, 0), Quaternion::Identity());
  EXPECT_NE(Quaternion::Euler(0, 0.2f, 0), Quaternion::Identity());
  EXPECT_FLOAT_EQ(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 270, 0)), 90.0f,
              kAngleTol);
  EXPECT_EQ(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f);
}

TEST(QuaternionCompare, ZeroQuaternionIsALegalValue) {
  const Quaternion zero{0, 0, 0, 0};
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  for (const Quaternion& p : {zero * q, q * zero, zero * zero}) {
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(p.w, 0.0f);
  }
  EXPECT_EQ(zero, zero);
  EXPECT_NE(zero, Quaternion::Identity());
  EXPECT_EQ(Quaternion::Inverse(zero).w, 0.0f);
  EXPECT_EQ(zero.Normalized(), Quaternion::Identity());
  const Vector3 v{1, 2, 3};
  EXPECT_EQ(zero * v, v);  // the rotation formula degenerates to the identity
  EXPECT_EQ(zero.EulerAngles(), Vector3::Zero());
  // Default construction is the identity, not zero.
  const Quaternion def;
  EXPECT_EQ(def.w, 1.0f);
}

TEST(QuaternionAlgebra, InverseAndComposition) {
  const Quaternion a = Quaternion::Euler(15, -40, 70);
  const Quaternion b = Quaternion::Euler(-5, 100, 3);
  const Vector3 v{1, -2, 0.5f};
  EXPECT_EQ(a * Quaternion::Inverse(a), Quaternion::Identity());
  EXPECT_VEC_NEAR(Quaternion::Inverse(a) * (a * v), v, kTol);
  // (a * b) applies b first.
  EXPECT_VEC_NEAR((a * b) * v, a * (b * v), kTol);
  // Rotation preserves length.
  EXPECT_NEAR((a * v).Magnitude(), v.Magnitude(), kTol);
  // Inverse of a non-unit quaternion really inverts it.
  const Quaternion scaled{a.x * 2, a.y * 2, a.z * 2, a.w * 2};
  const Quaternion one = scaled * Quaternion::Inverse(scaled);
  EXPECT_NEAR(one.w, 1.0f, kTol);
}

TEST(QuaternionInterpolation, SlerpLerpRotateTowards) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0));
  EXPECT_EQ(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));  // shorter arc
  EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);
  EXPECT_EQ(Quaternion::Slerp(a, b, -1.0f), a);
  EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
  EXPECT_EQ(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  EXPECT_EQ(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
  EXPECT_EQ(Quaternion::Lerp(a, b, 3.0f), b);
  EXPECT_NEAR(
      Quaternion::Dot(Quaternion::LerpUnclamped(a, b, 0.3f), Quaternion::LerpUnclamped(a, b, 0.3f)),
      1.0f, kTol);
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0));
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 200), b);
  EXPECT_EQ(Quaternion::RotateTowards(b, b, 5), b);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// EqualsNoFlip keeps the sign that operator== folds away, and sees no rotation in the all-zero
// value; the two agree on rotations close to each other.
TEST(QuaternionEqualsNoFlip, SignAndZeroAgainstOperatorEquals) {
  const Quaternion q = Quaternion::Euler(10, 40, -5);
  const Quaternion minusQ{-q.x, -q.y, -q.z, -q.w};
  const Quaternion zero{0, 0, 0, 0};
  struct Case {
    const char* what;
    Quaternion a, b;
    bool noFlip, operatorEquals;
  };
  const Case cases[] = {
      {"same", q, q, true, true},
      {"q and -q", q, minusQ, false, true},
      {"zero and identity", zero, Quaternion::Identity(), false, false},
      {"zero and zero", zero, zero, false, true},
      {"0.05 degrees apart", q, q * Quaternion::Euler(0, 0.05f, 0), true, true},
      {"0.2 degrees apart", q, q * Quaternion::Euler(0, 0.2f, 0), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quaternion::EqualsNoFlip(c.a, c.b), c.noFlip) << c.what;
    EXPECT_EQ(Quaternion::EqualsNoFlip(c.b, c.a), c.noFlip) << c.what;
    EXPECT_EQ(c.a == c.b, c.operatorEquals) << c.what;
  }
}

}  // namespace
}  // namespace engine
