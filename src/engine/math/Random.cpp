/*
 * Produces draws from a four-word generator state, or from a queue of scripted values while one is
 * pending. Floats and the points built from them go through NextUnit(), which empties the script
 * first; the integer Range() scales a full 32-bit draw instead. Draws advance shared state, so
 * adding or reordering calls changes later results.
 */
#include "engine/math/Random.h"

#include <cmath>

namespace engine {

namespace {
// Knuth's multiplier for spreading one seed word over the state.
constexpr uint32_t kSeedMultiplier = 1812433253u;
constexpr uint32_t kMantissaMask = 0x7FFFFFu;
constexpr float kMantissaMax = 8388607.0f;  // 2^23 - 1
}  // namespace

RandomSource::RandomSource(uint32_t seed) {
  Seed(seed);
}

void RandomSource::Seed(uint32_t seed) {
  state_.s[0] = seed;
  // Unsigned arithmetic wraps by definition. The + 1 keeps the state from being all zero, where
  // the generator would stick: seed 0 gives 0, 1, 1812433254 and so on.
  for (int i = 1; i < 4; ++i) state_.s[i] = state_.s[i - 1] * kSeedMultiplier + 1u;
}

uint32_t RandomSource::NextBits() {
  uint32_t t = state_.s[0];
  t ^= t << 11;
  t ^= t >> 8;
  state_.s[0] = state_.s[1];
  state_.s[1] = state_.s[2];
  state_.s[2] = state_.s[3];
  uint32_t w = state_.s[3];
  w ^= w >> 19;
  state_.s[3] = w ^ t;
  return state_.s[3];
}

float RandomSource::NextUnit() {
  if (!script_.empty()) {
    const float v = script_.front();
    script_.pop_front();
    return v;
  }
  return static_cast<float>(NextBits() & kMantissaMask) / kMantissaMax;
}

float RandomSource::Value() {
  return NextUnit();
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // 64 bits, since the span of two ints can exceed the int range.
  const int64_t span = int64_t{maxExclusive} - int64_t{minInclusive};
  int64_t offset;
  if (!script_.empty()) {
    const double v = NextUnit();
    offset = static_cast<int64_t>(std::floor(v * static_cast<double>(span)));
    // A scripted 1.0 yields offset == span, one past the last allowed value.
    if (offset >= span) offset = span - 1;
    if (offset < 0) offset = 0;
  } else {
    // A draw of 2^31 with span 10 gives 5.
    offset = static_cast<int64_t>((uint64_t{NextBits()} * static_cast<uint64_t>(span)) >> 32);
  }
  return static_cast<int>(int64_t{minInclusive} + offset);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  const float v = NextUnit();
  if (v >= 1.0f) return maxInclusive;  // exact, where min + (max - min) may round off
  if (v <= 0.0f) return minInclusive;
  const float r = minInclusive + (maxInclusive - minInclusive) * v;
  const float lo = Min(minInclusive, maxInclusive), hi = Max(minInclusive, maxInclusive);
  return Clamp(r, lo, hi);
}

Vector2 RandomSource::InsideUnitCircle() {
  const float angle = NextUnit() * 2.0f * kPi;
  // The area within a radius grows with its square, so the root keeps points from crowding the
  // centre.
  const float radius = std::sqrt(Clamp01(NextUnit()));
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 RandomSource::OnUnitSphere() {
  // Equal height slices of a sphere have equal area, so a uniform z is even over the surface.
  const float z = NextUnit() * 2.0f - 1.0f;
  const float angle = NextUnit() * 2.0f * kPi;
  const float r = std::sqrt(Max(0.0f, 1.0f - z * z));
  return {std::cos(angle) * r, std::sin(angle) * r, z};
}

Vector3 RandomSource::InsideUnitSphere() {
  const Vector3 dir = OnUnitSphere();
  // Volume grows with the cube of the radius, hence the cube root.
  return dir * std::cbrt(Clamp01(NextUnit()));
}

void RandomSource::Script(std::vector<float> values) {
  script_.assign(values.begin(), values.end());
}

RandomSource& Random::Source() {
  static RandomSource source(kDefaultSeed);
  return source;
}

}  // namespace engine
