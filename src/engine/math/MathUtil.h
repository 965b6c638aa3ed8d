// Scalar helpers shared by every facility. All angles are in degrees unless a name says otherwise.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Smallest positive float (a denormal): the tolerance floor used by Approximately.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kNegativeInfinity = -std::numeric_limits<float>::infinity();

inline float Abs(float f) {
  return std::fabs(f);
}
inline int Abs(int v) {
  return v < 0 ? -v : v;
}
inline float Min(float a, float b) {
  return a < b ? a : b;
}
inline float Max(float a, float b) {
  return a > b ? a : b;
}
inline int Min(int a, int b) {
  return a < b ? a : b;
}
inline int Max(int a, int b) {
  return a > b ? a : b;
}
// 1 for zero as well, so that Sign(x) * Abs(x) == x always holds.
inline float Sign(float f) {
  return f >= 0.0f ? 1.0f : -1.0f;
}

inline float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
inline int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
// a + b held at the int range's ends instead of overflowing: counters saturate.
inline int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
inline float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

inline float Sqrt(float f) {
  return std::sqrt(f);
}
inline float Sin(float rad) {
  return std::sin(rad);
}
inline float Cos(float rad) {
  return std::cos(rad);
}
inline float Tan(float rad) {
  return std::tan(rad);
}
inline float Asin(float f) {
  return std::asin(f);
}
inline float Acos(float f) {
  return std::acos(f);
}
inline float Atan(float f) {
  return std::atan(f);
}
inline float Atan2(float y, float x) {
  return std::atan2(y, x);
}
inline float Pow(float f, float p) {
  return std::pow(f, p);
}
inline float Exp(float p) {
  return std::exp(p);
}
inline float Log(float f) {
  return std::log(f);
}
inline float Log(float f, float base) {
  return std::log(f) / std::log(base);
}
inline float Log10(float f) {
  return std::log10(f);
}
inline float Floor(float f) {
  return std::floor(f);
}
inline float Ceil(float f) {
  return std::ceil(f);
}

// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4), independent of the FPU rounding mode.
float Round(float f);
// Float to int conversions saturate at the int range and map NaN to 0 instead of being undefined.
int RoundToInt(float f);
int FloorToInt(float f);
int CeilToInt(float f);

inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
// 0 when a == b, so callers never see a division by zero.
inline float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Wraps t into [0, length]; 0 for a zero length.
float Repeat(float t, float length);
// Bounces t back and forth between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference between two angles, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp along the shortest way round; t clamped to [0, 1].
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Hermite ease between from and to; t clamped to [0, 1].
float SmoothStep(float from, float to, float t);

// Critically damped spring towards target. velocity is carried between calls; smoothTime is roughly
// the time to reach the target (seconds, at least 1e-4); maxSpeed caps the speed (units/second).
// The result never passes the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// As SmoothDamp, but towards the nearest equivalent of target (degrees).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime);

// Relative comparison for floats of any magnitude.
inline bool Approximately(float a, float b) {
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), kEpsilon * 8.0f);
}

inline bool IsPowerOfTwo(int value) {
  return value > 0 && (value & (value - 1)) == 0;
}
// Nearest power of two (ties go up); 0 for non-positive values.
int ClosestPowerOfTwo(int value);
// Smallest power of two >= value; 0 for non-positive values.
int NextPowerOfTwo(int value);

}  // namespace engine
