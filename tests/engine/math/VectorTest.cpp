/*
 * Checks the vector types against values worked out by hand: arithmetic, angles, interpolation,
 * damping, projection and conversions. Vector3 equality itself allows a small distance, so
 * EXPECT_EQ on vectors is not a bitwise comparison, while checks on single components are
 * stricter. The SmoothDamp tests pass a velocity that the call both reads and updates, so the same
 * variable has to follow one motion from step to step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "MathTestUtil.h"
#include "engine/math/Vector.h"

namespace engine {
namespace {

// For results that go through square roots or trigonometry, where the last digits may differ.
constexpr float kTol = 1e-5f;

TEST(Vector3Basics, OperatorsAndAxes) {
  const Vector3 a{1, 2, 3};
  EXPECT_EQ(a + Vector3::One(), (Vector3{2, 3, 4}));
  EXPECT_EQ(-a, (Vector3{-1, -2, -3}));
  EXPECT_EQ(2.0f * a, a * 2.0f);
  EXPECT_EQ(a / 2.0f, (Vector3{0.5f, 1, 1.5f}));
  Vector3 b = a;
  // Vector times vector works per component: (1*2, 2*0, 3*-1).
  b *= Vector3{2, 0, -1};
  EXPECT_EQ(b, (Vector3{2, 0, -3}));
  EXPECT_EQ(Vector3{}, Vector3::Zero());
  // These two products fix the handedness: right x up is forward, and swapping the operands would
  // flip the sign.
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(a[2], 3.0f);
  b[1] = 7;
  EXPECT_EQ(b.y, 7.0f);
  EXPECT_THROW(a[3], std::out_of_range);
  EXPECT_THROW(b[-1], std::out_of_range);
  EXPECT_EQ(ToString(Vector3{1, 2, 3}), "(1.00, 2.00, 3.00)");
  // 0.125 is exact in binary, so it is a true tie between 0.12 and 0.13, and the even digit is
  // expected.
  EXPECT_EQ(ToString(Vector3{-0.5f, 0.125f, 100}), "(-0.50, 0.12, 100.00)");
}

TEST(Vector3Basics, EqualityIsWithinTenToTheMinusFiveUnits) {
  EXPECT_EQ(Vector3::Zero(), (Vector3{0, 0, 9e-6f}));
  EXPECT_NE(Vector3::Zero(), (Vector3{0, 0, 1.1e-5f}));
  // Absolute, not relative: at 1000 units the next float (6e-5 away) already differs.
  EXPECT_NE((Vector3{1000, 0, 0}), (Vector3{std::nextafter(1000.0f, 2000.0f), 0, 0}));
}

TEST(Vector3Basics, NormalizeBelowThresholdIsZero) {
  EXPECT_EQ((Vector3{9e-6f, 0, 0}).Normalized(), Vector3::Zero());
  // The limit is inclusive: a length of 1e-5 still gives zero, while 2e-5 gives a full unit
  // vector.
  EXPECT_EQ((Vector3{1e-5f, 0, 0}).Normalized(), Vector3::Zero());
  EXPECT_EQ((Vector3{2e-5f, 0, 0}).Normalized(), Vector3::Right());
  Vector3 v{3, 0, 4};
  v.Normalize();
  EXPECT_VEC_NEAR(v, (Vector3{0.6f, 0, 0.8f}), kTol);
  EXPECT_FLOAT_EQ((Vector3{3, 0, 4}).Magnitude(), 5.0f);
  EXPECT_FLOAT_EQ((Vector3{3, 0, 4}).SqrMagnitude(), 25.0f);
}

TEST(Vector3Angles, UnsignedAndSigned) {
  // Lengths must not matter, so (2,0,0) and (5,0,0) are 0 degrees apart, and a zero vector gives 0
  // rather than NaN. The last pair has a length product of 1e-14, just large enough to be
  // measured.
  struct Case {
    Vector3 from, to;
    float degrees;
  } cases[] = {
      {Vector3::Right(), Vector3::Up(), 90},
      {Vector3::Right(), {1, 1, 0}, 45},
      {Vector3::Right(), Vector3::Left(), 180},
      {{2, 0, 0}, {5, 0, 0}, 0},
      {Vector3::Zero(), Vector3::Up(), 0},
      // Product of lengths 1e-16 is below 1e-15: treated as zero.
      {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0},
      {{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.from) + " " + ToString(c.to));
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-4f);
  }
  // Nearly parallel vectors keep precision.
  EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3{1, 1e-3f, 0}), 0.0572958f, 1e-5f);

  // The sign is positive when Cross(from, to) points along the axis. Forward x right is up, so
  // this is +90, and passing down as the axis flips it.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()), -90,
              1e-4f);
}

TEST(Vector3Interpolation, LerpAndMoveTowards) {
  const Vector3 a{0, 0, 0}, b{10, 0, -10};
  EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), (Vector3{2.5f, 0, -2.5f}));
  // Lerp clamps t to 0..1, so 1.5 stops at b, while LerpUnclamped carries on to 10 * 1.5 = 15.
  EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), (Vector3{15, 0, -15}));
  EXPECT_EQ(Vector3::MoveTowards(a, Vector3{10, 0, 0}, 3), (Vector3{3, 0, 0}));
  // A step longer than the remaining 10 units lands on the target instead of passing it.
  EXPECT_EQ(Vector3::MoveTowards(a, Vector3{10, 0, 0}, 20), (Vector3{10, 0, 0}));
  // With no distance left there is no direction to divide out, and the point must simply stay.
  EXPECT_EQ(Vector3::MoveTowards(b, b, 1), b);
}

TEST(Vector3Interpolation, SlerpRotatesDirectionAndLerpsLength) {
  // Halfway between lengths 2 and 4 is 3, and at 45 degrees that splits into 3 / sqrt(2), about
  // 2.12, on each axis.
  const float h = 3.0f / std::sqrt(2.0f);
  EXPECT_VEC_NEAR(Vector3::Slerp(Vector3::Right() * 2, Vector3::Forward() * 4, 0.5f),
                  (Vector3{h, 0, h}), kTol);
  EXPECT_VEC_NEAR(Vector3::Slerp(Vector3::Right(), Vector3::Forward(), 2.0f), Vector3::Forward(),
                  kTol);
  // t = 2 doubles the 90 degree turn to 180, which ends at left; the clamped call above stops at
  // forward.
  EXPECT_VEC_NEAR(Vector3::SlerpUnclamped(Vector3::Right(), Vector3::Forward(), 2.0f),
                  Vector3::Left(), kTol);
  // One end zero: only the length changes, the direction of the other end is kept.
  EXPECT_VEC_NEAR(Vector3::Slerp(Vector3::Right() * 2, Vector3::Zero(), 0.5f), Vector3::Right(),
                  kTol);
  EXPECT_VEC_NEAR(Vector3::Slerp(Vector3::Zero(), Vector3::Up() * 4, 0.25f), Vector3::Up(), kTol);
  EXPECT_EQ(Vector3::Slerp(Vector3::Zero(), Vector3::Zero(), 0.5f), Vector3::Zero());
  // Opposite ends pass through a perpendicular direction at full length.
  const Vector3 mid = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.5f);
  // A plain lerp would pass through zero here. Which perpendicular is chosen stays open, so only
  // the length and the right angle are checked.
  EXPECT_NEAR(mid.Magnitude(), 1.0f, kTol);
  EXPECT_NEAR(Vector3::Dot(mid, Vector3::Forward()), 0.0f, kTol);
  // Nearly parallel ends stay well behaved.
  EXPECT_VEC_NEAR(Vector3::Slerp(Vector3::Right(), Vector3{1, 1e-5f, 0}, 0.5f), Vector3::Right(),
                  kTol);
}

TEST(Vector3SmoothDamp, HandWorkedStep) {
  // smoothTime 1, dt 0.1: omega 2, x 0.2, exp = 1 / 1.22108.
  const float exp = 1.0f / 1.22108f;
  Vector3 vel;
  // The change is -10 and the velocity term (0 + 2 * -10) * 0.1 = -2, so the position is 10 - 12 *
  // exp, about 0.173. The new velocity is (0 + 2 * 2) * exp, about 3.28.
  Vector3 out = Vector3::SmoothDamp(Vector3::Zero(), Vector3{10, 0, 0}, vel, 1.0f, 0.1f);
  EXPECT_NEAR(out.x, 10.0f - 12.0f * exp, 1e-4f);
  EXPECT_NEAR(vel.x, 4.0f * exp, 1e-4f);
  // maxSpeed 1 limits the change to 1 unit (maxSpeed * smoothTime).
  vel = Vector3::Zero();
  // With the change cut to -1, the spring aims at x = 1 for this step: 1 - 1.2 * exp is about
  // 0.017. The real target of 10 only matters for the direction.
  out = Vector3::SmoothDamp(Vector3::Zero(), Vector3{10, 0, 0}, vel, 1.0f, 1.0f, 0.1f);
  EXPECT_NEAR(out.x, 1.0f - 1.2f * exp, 1e-4f);
  EXPECT_NEAR(vel.x, 0.4f * exp, 1e-4f);
}

TEST(Vector3SmoothDamp, ConvergesWithoutOvershoot) {
  const Vector3 target{10, -5, 2};
  Vector3 pos, vel;
  float lastDistance = Vector3::Distance(pos, target);
  // 300 steps of 1/60 are 5 seconds, more than 16 smoothing times, so the motion has settled by
  // the end.
  for (int i = 0; i < 300; ++i) {
    pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, 1.0f / 60.0f);
    const float d = Vector3::Distance(pos, target);
    ASSERT_LE(d, lastDistance) << "step " << i;
    // The distance check alone could miss a small hop to the far side. The projection onto the
    // target direction may not exceed the target's own length, about 11.36.
    ASSERT_LE(Vector3::Dot(pos - Vector3{}, target.Normalized()), target.Magnitude() + kTol);
    lastDistance = d;
  }
  EXPECT_VEC_NEAR(pos, target, 1e-3f);
  EXPECT_LT(vel.Magnitude(), 1e-2f);
}

TEST(Vector3SmoothDamp, SnapsOnTargetInsteadOfPassing) {
  Vector3 vel{100, 0, 0};
  // Unchecked, the spring would reach about 18.2: 10 + (-0.01 + 9.998) / 1.22108. Being past the
  // target, it is put on it, and the velocity is cleared so that the next step does not shoot off.
  const Vector3 out = Vector3::SmoothDamp(Vector3{9.99f, 0, 0}, Vector3{10, 0, 0}, vel, 1, 0.1f);
  EXPECT_EQ(out.x, 10.0f);
  EXPECT_EQ(vel, Vector3::Zero());
}

TEST(Vector3SmoothDamp, CarriesVelocity) {
  // Already on target but moving: the spring first carries on, then pulls back.
  Vector3 vel{5, 0, 0};
  // Start and target coincide, so the snap from the test above must not apply. Omega is 4, which
  // gives a position of about 0.092 and a velocity of about 4.25.
  Vector3 pos = Vector3::SmoothDamp(Vector3::Zero(), Vector3::Zero(), vel, 0.5f, 0.02f);
  EXPECT_GT(pos.x, 0.0f);
  EXPECT_GT(vel.x, 0.0f);
  EXPECT_LT(vel.x, 5.0f);
  // Same two steps in one go differ from two calls only through the carried velocity.
  Vector3 v1, v2;
  const Vector3 p1 = Vector3::SmoothDamp(Vector3::Zero(), Vector3::One(), v1, 0.5f, 0.02f);
  const Vector3 p2 = Vector3::SmoothDamp(p1, Vector3::One(), v1, 0.5f, 0.02f);
  // v2 is still zero, so this repeats the second step from the same place but without the speed
  // gained in the first.
  const Vector3 p2NoVel = Vector3::SmoothDamp(p1, Vector3::One(), v2, 0.5f, 0.02f);
  EXPECT_GT(p2.x, p2NoVel.x);
  // No time step: nothing moves.
  Vector3 v3{1, 2, 3};
  EXPECT_EQ(Vector3::SmoothDamp(Vector3::One(), Vector3::Zero(), v3, 0.5f, 0.0f), Vector3::One());
  EXPECT_EQ(v3, (Vector3{1, 2, 3}));
}

TEST(Vector3Projection, ProjectReflectClamp) {
  const Vector3 v{3, 4, 5};
  // The direction need not be unit length: 8 / 4 * (0, 2, 0) is (0, 4, 0).
  EXPECT_EQ(Vector3::Project(v, Vector3{0, 2, 0}), (Vector3{0, 4, 0}));
  EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Up()), (Vector3{3, 0, 5}));
  EXPECT_EQ(Vector3::Reflect(Vector3{1, -1, 0}, Vector3::Up()), (Vector3{1, 1, 0}));
  EXPECT_VEC_NEAR(Vector3::ClampMagnitude(Vector3{0, 0, 10}, 2), (Vector3{0, 0, 2}), kTol);
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 1, 0}, 2), Vector3::Up());
  EXPECT_EQ(Vector3::Scale(v, Vector3{2, 0, -1}), (Vector3{6, 0, -5}));
  EXPECT_EQ(Vector3::Min(v, Vector3{4, 0, 9}), (Vector3{3, 0, 5}));
  EXPECT_EQ(Vector3::Max(v, Vector3{4, 0, 9}), (Vector3{4, 4, 9}));
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3::Zero(), Vector3{0, 3, 4}), 5.0f);

  Vector3 n{0, 5, 0}, t{1, 1, 0};
  // Both arguments are changed in place. n becomes unit length, then t loses its part along n:
  // (1,1,0) - (0,1,0) is (1,0,0).
  Vector3::OrthoNormalize(n, t);
  EXPECT_EQ(n, Vector3::Up());
  EXPECT_EQ(t, Vector3::Right());
  Vector3 n2 = Vector3::Up(), t2 = Vector3::Up() * 3;  // parallel tangent gets replaced
  Vector3::OrthoNormalize(n2, t2);
  EXPECT_NEAR(t2.Magnitude(), 1.0f, kTol);
  EXPECT_NEAR(Vector3::Dot(n2, t2), 0.0f, kTol);
}

TEST(Vector3Interpolation, RotateTowards) {
  // The two limits act separately: 45 of the 90 degrees are turned, and the length grows from 1
  // towards 3 by at most 1, giving 2.
  const Vector3 r = Vector3::RotateTowards(Vector3::Forward(), Vector3::Right() * 3, kPi / 4, 1);
  EXPECT_VEC_NEAR(r, (Vector3{1, 0, 1}).Normalized() * 2, kTol);
  // Limits far beyond what is needed end on the target, not past it.
  EXPECT_VEC_NEAR(Vector3::RotateTowards(Vector3::Forward(), Vector3::Right(), 10, 10),
                  Vector3::Right(), kTol);
}

TEST(Vector2Basics, AnglesAndHelpers) {
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::Right(), Vector2::Up()), 90.0f);
  // Counterclockwise is positive in 2D, in line with Perpendicular turning right into up below.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f);
  EXPECT_EQ(Vector2::Angle(Vector2::Zero(), Vector2::Up()), 0.0f);
  EXPECT_FLOAT_EQ(Vector2::Distance(Vector2{1, 1}, Vector2{4, 5}), 5.0f);
  EXPECT_FLOAT_EQ(Vector2::Dot(Vector2{1, 2}, Vector2{3, 4}), 11.0f);
  EXPECT_EQ(Vector2::Lerp(Vector2{}, Vector2{2, 4}, 0.5f), (Vector2{1, 2}));
  EXPECT_EQ(Vector2::Lerp(Vector2{}, Vector2{2, 4}, 3.0f), (Vector2{2, 4}));
  EXPECT_EQ((Vector2{3, 4}).Normalized(), (Vector2{0.6f, 0.8f}));
  EXPECT_EQ((Vector2{1e-6f, 0}).Normalized(), Vector2::Zero());
  EXPECT_EQ(Vector2::Perpendicular(Vector2::Right()), Vector2::Up());
  // The operator keeps the components apart as (3, 8); Dot above adds them up to 11.
  EXPECT_EQ((Vector2{1, 2}) * (Vector2{3, 4}), (Vector2{3, 8}));
  EXPECT_THROW((Vector2{})[2], std::out_of_range);
  EXPECT_EQ(ToString(Vector2{1, -2}), "(1.00, -2.00)");
}

TEST(VectorConversions, ExplicitHelpers) {
  EXPECT_EQ(ToVector3(Vector2{1, 2}), (Vector3{1, 2, 0}));
  EXPECT_EQ(ToVector3(Vector2{1, 2}, 5), (Vector3{1, 2, 5}));
  EXPECT_EQ(ToVector2(Vector3{1, 2, 3}), (Vector2{1, 2}));
  EXPECT_EQ(ToVector2XZ(Vector3{1, 2, 3}), (Vector2{1, 3}));
  // The reverse of ToVector2XZ: the second argument goes back in as y, between x and z.
  EXPECT_EQ(FromXZ(Vector2{1, 3}, 2), (Vector3{1, 2, 3}));
  EXPECT_EQ(ToVector3(ToVector4(Vector3{1, 2, 3}, 1)), (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace engine
