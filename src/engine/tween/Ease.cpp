/*
 * Computes easing curves from closed formulas and names them. EvaluateEase first settles progress
 * outside the open range 0 to 1, so the formulas see only values strictly between. In-out curves
 * run an accelerating half up to 0.5 and then its mirror image. The bounce cases are all derived
 * from the one helper OutBounce, and the back and elastic curves leave the range 0 to 1 on their
 * way.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

constexpr float kBack = 1.70158f;              // about 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;   // the same overshoot for each half
constexpr float kElasticPeriod = 2 * kPi / 3;  // three wobbles
constexpr float kElasticPeriodInOut = 2 * kPi / 4.5f;
// 7.5625 is 2.75 squared, which makes the first arc reach exactly 1 at t = 1 / 2.75. Changing one
// constant without the other opens jumps between the arcs.
constexpr float kBounceN = 7.5625f;
constexpr float kBounceD = 2.75f;

float OutBounce(float t) {
  if (t < 1 / kBounceD) return kBounceN * t * t;
  if (t < 2 / kBounceD) {
    // Shifts t to the middle of this arc. Its edges lie 0.5 / 2.75 away, where the square term
    // gives 0.25 and the sum is 0.75 + 0.25 = 1; the later arcs meet at 1 in the same way.
    t -= 1.5f / kBounceD;
    return kBounceN * t * t + 0.75f;
  }
  if (t < 2.5f / kBounceD) {
    t -= 2.25f / kBounceD;
    return kBounceN * t * t + 0.9375f;
  }
  t -= 2.625f / kBounceD;
  return kBounceN * t * t + 0.984375f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  if (!(t > 0)) return 0;  // NaN too
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // The halves mirror each other: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InExpo:
      // The power never reaches 0: close to t = 0 it is still about 0.001, and only the early
      // return gives the exact start.
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack:
      // Dips below 0 before rising, to about -0.088 at t = 0.5, so the eased value first moves
      // away from its target.
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      const float k = kBackInOut;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((k + 1) * 2 * t - k)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((k + 1) * (t * 2 - 2) + k) + 2) / 2;
    }
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElasticPeriod) + 1;
    case Ease::InOutElastic:
      // Both halves give 0.5 at t = 0.5, since the sine is -1 there; the shared 11.125 offset
      // keeps them joined.
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) *
                          std::sin((20 * t - 11.125f) * kElasticPeriodInOut)) /
                            2
                      : (std::pow(2.0f, -20 * t + 10) *
                         std::sin((20 * t - 11.125f) * kElasticPeriodInOut)) /
                                2 +
                            1;
    case Ease::InBounce:
      // Runs the out curve backwards in both time and value.
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which is treated as linear.
  return t;
}

std::string_view EaseName(Ease ease) {
  // Indexed by the enum's value, so the names must keep the order of the declarations in Ease.
  static constexpr std::string_view kNames[] = {
      "Linear",     "InSine",       "OutSine",    "InOutSine", "InQuad",
      "OutQuad",    "InOutQuad",    "InCubic",    "OutCubic",  "InOutCubic",
      "InQuart",    "OutQuart",     "InOutQuart", "InExpo",    "OutExpo",
      "InOutExpo",  "InBack",       "OutBack",    "InOutBack", "InElastic",
      "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};
  const int i = static_cast<int>(ease);
  return (i >= 0 && i < static_cast<int>(std::size(kNames))) ? kNames[i] : "Linear";
}

}  // namespace engine
