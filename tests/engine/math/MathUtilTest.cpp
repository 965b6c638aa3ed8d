/*
 * Pins the scalar helpers: wrapping, angles, rounding, interpolation, damping and powers of two.
 * Tables of inputs and expected results cover the wrap, rounding and closest-power cases, and
 * single checks cover the rest. The damping functions carry their velocity between calls in a
 * variable owned by the caller, so those tests set it before each independent case.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

// Two arguments and the expected result, shared by the three wrap tables.
struct Case2 {
  float a, b, expected;
};

TEST(MathUtilWrap, Repeat) {
  // Results lie in [0, b), also for negative input: -1 in length 3 gives 2, where fmod would give
  // -1. The length itself wraps to 0.
  const Case2 cases[] = {{3, 2, 1},        {-1, 3, 2},        {5, 5, 0}, {7.5f, 2.5f, 0},
                         {-0.5f, 2, 1.5f}, {0.25f, 1, 0.25f}, {4, 0, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Repeat(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(MathUtilWrap, PingPong) {
  // A triangle wave with period twice the length: for length 2, input 3 is one past the peak and
  // comes back to 1. Negative input mirrors.
  const Case2 cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2},  {3, 2, 1},
                         {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}, {2.5f, 2, 1.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(PingPong(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(MathUtilWrap, DeltaAngleIsInMinus180To180) {
  // The range excludes -180: half a turn reads as +180 whichever way it is given, as 0 to -180
  // shows.
  const Case2 cases[] = {{0, 90, 90},   {0, 270, -90}, {350, 10, 20},  {10, 350, -20},
                         {0, 180, 180}, {180, 0, 180}, {0, -180, 180}, {0, 540, 180},
                         {0, 720, 0},   {-720, 45, 45}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(DeltaAngle(c.a, c.b), c.expected) << c.a << " -> " << c.b;
}

TEST(MathUtilWrap, AngleHelpersGoTheShortWay) {
  // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(LerpAngle(10, 350, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(LerpAngle(0, 90, 2.0f), 90.0f);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355.0f);
  // The step covers the remaining 20 degrees, so the target comes back as passed in, 10 rather
  // than 370.
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 50), 10.0f);
  float vel = 0;
  const float a = SmoothDampAngle(350, 10, vel, 0.2f, 0.02f);
  EXPECT_GT(a, 350.0f);  // towards 370, not back through 180
  EXPECT_GT(vel, 0.0f);
}

TEST(MathUtilRound, HalfToEvenAndSaturation) {
  // The last case is the largest float below 0.5. Adding 0.5 and taking the floor would give 1,
  // because the sum rounds up to 1.0.
  const std::pair<float, int> cases[] = {{0.5f, 0},   {1.5f, 2},       {2.5f, 2}, {-0.5f, 0},
                                         {-1.5f, -2}, {-2.5f, -2},     {2.4f, 2}, {2.6f, 3},
                                         {-2.6f, -3}, {0.49999997f, 0}};
  for (auto [in, out] : cases) {
    EXPECT_EQ(RoundToInt(in), out) << in;
    EXPECT_EQ(Round(in), static_cast<float>(out)) << in;
  }
  EXPECT_EQ(FloorToInt(-0.5f), -1);
  EXPECT_EQ(CeilToInt(-0.5f), 0);
  EXPECT_EQ(FloorToInt(2.999f), 2);
  EXPECT_EQ(CeilToInt(2.001f), 3);
  // Out-of-range inputs saturate instead of being undefined.
  EXPECT_EQ(RoundToInt(std::nanf("")), 0);
  EXPECT_EQ(FloorToInt(1e20f), INT_MAX);
  EXPECT_EQ(CeilToInt(-1e20f), INT_MIN);
  EXPECT_EQ(RoundToInt(kInfinity), INT_MAX);
}

TEST(MathUtilScalar, ClampLerpStep) {
  EXPECT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Lerp(0, 10, 1.5f), 10.0f);
  EXPECT_EQ(LerpUnclamped(0, 10, 1.5f), 15.0f);
  EXPECT_EQ(InverseLerp(0, 10, 5), 0.5f);
  EXPECT_EQ(InverseLerp(0, 10, 20), 1.0f);
  // Equal ends would divide by zero, so the result is defined as 0.
  EXPECT_EQ(InverseLerp(5, 5, 7), 0.0f);
  EXPECT_FLOAT_EQ(SmoothStep(0, 1, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(SmoothStep(0, 1, 0.25f), 0.15625f);
  // The third argument is the blend factor, not a position between the ends as in shader
  // smoothstep: 3 clamps to 1 and yields the end value 4.
  EXPECT_FLOAT_EQ(SmoothStep(2, 4, 3), 4.0f);
  EXPECT_EQ(MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(MoveTowards(0, -10, 3), -3.0f);
  EXPECT_EQ(MoveTowards(0, 2, 3), 2.0f);
  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(-2.0f), -1.0f);
  EXPECT_FLOAT_EQ(Log(8, 2), 3.0f);
}

TEST(MathUtilScalar, Approximately) {
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));  // relative to magnitude
  EXPECT_FALSE(Approximately(1e6f, 1e6f + 2.0f));
  EXPECT_TRUE(Approximately(0.0f, kEpsilon));
  // Near zero the relative tolerance shrinks away, so even 1e-40 counts as different from 0.
  EXPECT_FALSE(Approximately(0.0f, 1e-40f));
}

TEST(MathUtilScalar, FloatAccumulationStaysFloat) {
  // Simulation code relies on float rounding: ten 0.01f steps land just below 0.1f.
  float sum = 0.0f;
  for (int i = 0; i < 10; ++i) sum += 0.01f;
  EXPECT_LT(sum, 0.1f);
  EXPECT_TRUE(Approximately(sum, 0.1f) || Abs(sum - 0.1f) < 1e-6f);
}

TEST(MathUtilScalar, SmoothDampFloat) {
  // smoothTime 1, dt 0.1: exp = 1 / 1.22108; see the vector case.
  const float exp = 1.0f / 1.22108f;
  float vel = 0;
  EXPECT_NEAR(SmoothDamp(0, 10, vel, 1, 0.1f), 10 - 12 * exp, 1e-4f);
  EXPECT_NEAR(vel, 4 * exp, 1e-4f);
  vel = 0;
  // Top speed 1 over smoothTime 1 limits the distance chased to 1, so the step acts as if the
  // target were 1: 1 - 1.2 * exp, about 0.017.
  EXPECT_NEAR(SmoothDamp(0, 10, vel, 1, 1, 0.1f), 1 - 1.2f * exp, 1e-4f);
  // Passing the target snaps onto it with zero velocity.
  vel = 100;
  EXPECT_EQ(SmoothDamp(9.99f, 10, vel, 1, 0.1f), 10.0f);
  EXPECT_EQ(vel, 0.0f);
  // On target and moving: carried on in either direction alike.
  float up = 5, down = -5;
  EXPECT_GT(SmoothDamp(3, 3, up, 0.5f, 0.02f), 3.0f);
  EXPECT_LT(SmoothDamp(3, 3, down, 0.5f, 0.02f), 3.0f);
  EXPECT_FLOAT_EQ(up, -down);
  // Converges from below without passing.
  float x = 0;
  vel = 0;
  // 300 steps of 1/60 s make 5 s, or 20 smooth times.
  for (int i = 0; i < 300; ++i) {
    x = SmoothDamp(x, 4, vel, 0.25f, 1.0f / 60.0f);
    ASSERT_LE(x, 4.0f);
  }
  EXPECT_NEAR(x, 4.0f, 1e-3f);
}

TEST(MathUtilPowers, PowerOfTwo) {
  EXPECT_FALSE(IsPowerOfTwo(0));
  EXPECT_TRUE(IsPowerOfTwo(1));
  EXPECT_TRUE(IsPowerOfTwo(64));
  EXPECT_FALSE(IsPowerOfTwo(96));
  EXPECT_FALSE(IsPowerOfTwo(-8));
  // Ties go up: 3 gives 4 and 6 gives 8. For INT_MAX the nearer power, 2^31, does not fit an int,
  // so 2^30 is returned.
  const std::pair<int, int> closest[] = {{0, 0}, {1, 1}, {3, 4},       {5, 4},
                                         {6, 8}, {7, 8}, {1000, 1024}, {INT_MAX, 1 << 30}};
  for (auto [in, out] : closest) EXPECT_EQ(ClosestPowerOfTwo(in), out) << in;
  EXPECT_EQ(NextPowerOfTwo(5), 8);
  EXPECT_EQ(NextPowerOfTwo(8), 8);
  EXPECT_EQ(NextPowerOfTwo(-3), 0);
}

}  // namespace
}  // namespace engine
