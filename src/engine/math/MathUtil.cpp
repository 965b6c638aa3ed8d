#include "engine/math/MathUtil.h"

namespace engine {

namespace {

// Largest floats that still convert to int without overflow.
constexpr float kIntMaxAsFloat = 2147483520.0f;  // largest float below 2^31
constexpr float kIntMinAsFloat = -2147483648.0f;

int SaturateToInt(float f) {
  if (std::isnan(f)) return 0;
  if (f >= kIntMaxAsFloat)
    return f > kIntMaxAsFloat ? std::numeric_limits<int>::max() : static_cast<int>(kIntMaxAsFloat);
  if (f <= kIntMinAsFloat) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

}  // namespace

float Round(float f) {
  if (!std::isfinite(f)) return f;
  const float lower = std::floor(f);
  const float frac = f - lower;  // exact: both are within one unit of each other
  if (frac < 0.5f) return lower;
  if (frac > 0.5f) return lower + 1.0f;
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int RoundToInt(float f) {
  return SaturateToInt(Round(f));
}
int FloorToInt(float f) {
  return SaturateToInt(std::floor(f));
}
int CeilToInt(float f) {
  return SaturateToInt(std::ceil(f));
}

float Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

namespace {
// Below this the spring would need an unbounded stiffness.
constexpr float kMinSmoothTime = 0.0001f;
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // No time passed: nothing moves (and no division by deltaTime below).
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(kMinSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Pade-style approximation of exp(-x), accurate for the step sizes games use.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Passed the target: stop exactly on it rather than oscillate around it.
  if ((originalTarget - current) * (output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  return SmoothDamp(current, target, velocity, smoothTime, kInfinity, deltaTime);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime) {
  return SmoothDampAngle(current, target, velocity, smoothTime, kInfinity, deltaTime);
}

int ClosestPowerOfTwo(int value) {
  if (value <= 0) return 0;
  const int next = NextPowerOfTwo(value);
  if (next <= 0) return 1 << 30;  // beyond the int range: the largest representable one
  const int prev = next >> 1;
  if (prev == 0) return next;
  return (next - value) <= (value - prev) ? next : prev;
}

int NextPowerOfTwo(int value) {
  if (value <= 0) return 0;
  if (value > (1 << 30)) return 0;  // no int power of two is large enough
  uint32_t v = static_cast<uint32_t>(value) - 1u;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return static_cast<int>(v + 1u);
}

}  // namespace engine
