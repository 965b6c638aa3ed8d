#include <gtest/gtest.h>

#include "engine/math/Curve.h"
#include "engine/math/MathUtil.h"

namespace engine {
namespace {

constexpr float kTol = 1e-5f;

TEST(CurveEvaluate, PresetsAndClamping) {
  const Curve linear = Curve::Linear(0, 0, 2, 10);
  const std::pair<float, float> linearCases[] = {{-1, 0}, {0, 0},  {0.5f, 2.5f},
                                                 {1, 5},  {2, 10}, {3, 10}};
  for (auto [t, v] : linearCases) EXPECT_NEAR(linear.Evaluate(t), v, kTol) << t;

  const Curve ease = Curve::EaseInOut(0, 0, 1, 1);
  for (float t : {0.1f, 0.25f, 0.5f, 0.9f})
    EXPECT_NEAR(ease.Evaluate(t), SmoothStep(0, 1, t), kTol) << t;
  EXPECT_EQ(ease.Evaluate(-5), 0.0f);
  EXPECT_EQ(ease.Evaluate(5), 1.0f);

  const Curve constant = Curve::Constant(0, 1, 7);
  for (float t : {-1.0f, 0.3f, 2.0f}) EXPECT_EQ(constant.Evaluate(t), 7.0f);
}

TEST(CurveEvaluate, UsesOutTangentOfLeftKeyAndInTangentOfRightKey) {
  // Only the left key's out tangent (2) is non-zero: 2 * (s^3 - 2s^2 + s) at s = 0.5.
  Curve a({{0, 0, 99, 2}, {1, 0, 0, 99}});
  EXPECT_NEAR(a.Evaluate(0.5f), 0.25f, kTol);
  // Only the right key's in tangent: 2 * (s^3 - s^2).
  Curve b({{0, 0, 99, 0}, {1, 0, 2, 99}});
  EXPECT_NEAR(b.Evaluate(0.5f), -0.25f, kTol);
  // Tangents are slopes per unit time, so a 2 s segment doubles their effect.
  Curve c({{0, 0, 0, 1}, {2, 0, 0, 0}});
  EXPECT_NEAR(c.Evaluate(1), 0.25f, kTol);
  // Matching tangents equal to the chord slope give a straight line.
  Curve d({{1, 1, 0, 3}, {3, 7, 3, 0}});
  EXPECT_NEAR(d.Evaluate(2.5f), 5.5f, kTol);
}

TEST(CurveEvaluate, SeveralKeysAndSteps) {
  Curve c;
  EXPECT_EQ(c.Evaluate(1), 0.0f);
  EXPECT_EQ(c.AddKey(2, 0), 0);
  EXPECT_EQ(c.Evaluate(-3), 0.0f);
  EXPECT_EQ(c.AddKey(0, 0), 0);  // inserted in time order
  EXPECT_EQ(c.AddKey(1, 10), 1);
  EXPECT_EQ(c.AddKey(1, 5), -1);  // one key per time
  EXPECT_EQ(c.length(), 3);
  EXPECT_NEAR(c.Evaluate(1), 10, kTol);
  EXPECT_NEAR(c.Evaluate(0.5f), 5, kTol);
  EXPECT_NEAR(c.Evaluate(1.5f), 5, kTol);
  EXPECT_EQ(c.Evaluate(2.5f), 0.0f);

  // An infinite out tangent holds the value until the next key.
  Curve step({{0, 1, 0, kInfinity}, {1, 5, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);

  // Keys given out of order are sorted.
  Curve unsorted({{2, 20, 10, 10}, {0, 0, 10, 10}});
  EXPECT_NEAR(unsorted.Evaluate(1), 10, kTol);
}

}  // namespace
}  // namespace engine
