// Deterministic random numbers: the same seed gives the same sequence on every machine and build.
//
// Generator: xorshift128 (Marsaglia 2003; shifts 11, 19, 8) with the state seeded as
// s0 = seed, s[i] = s[i-1] * 1812433253 + 1. Value() takes the low 23 bits of a draw divided by
// 2^23 - 1, so both 0 and 1 can come out. Int ranges use the high bits of draw * span (no modulo).
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class RandomSource {
 public:
  struct State {
    uint32_t s[4];
  };

  explicit RandomSource(uint32_t seed);

  // In [minInclusive, maxExclusive); minInclusive when the range is empty (no draw is taken).
  int Range(int minInclusive, int maxExclusive);
  // In [minInclusive, maxInclusive] (either order).
  float Range(float minInclusive, float maxInclusive);
  // In [0, 1], both ends included.
  float Value();
  // Uniform inside / on the unit circle or sphere; a fixed number of draws each (no rejection
  // loop), so scripted runs stay predictable.
  Vector2 InsideUnitCircle();
  Vector3 OnUnitSphere();
  Vector3 InsideUnitSphere();

  // Restarts the generator; a pending script is kept.
  void Seed(uint32_t seed);
  State GetState() const { return state_; }
  void SetState(const State& state) { state_ = state; }

  // For tests: the next draws return these values (in [0, 1]) in order instead of generated
  // ones: Value() returns v, float Range gives min + (max - min) * v, int Range gives
  // min + floor(v * (max - min)) kept below max. Replaces any pending script; the generator
  // state does not advance while scripted values are used.
  void Script(std::vector<float> values);
  void ClearScript() { script_.clear(); }
  bool Scripted() const { return !script_.empty(); }

 private:
  uint32_t NextBits();
  // Next scripted value if any, else a generated one in [0, 1].
  float NextUnit();

  State state_;
  std::deque<float> script_;
};

// The process-wide source, for code that has no source injected. Not thread-safe.
class Random {
 public:
  // Seed used until InitState is called, so runs are reproducible by default.
  static constexpr uint32_t kDefaultSeed = 0x5EED1234u;

  static RandomSource& Source();
  static int Range(int minInclusive, int maxExclusive) {
    return Source().Range(minInclusive, maxExclusive);
  }
  static float Range(float minInclusive, float maxInclusive) {
    return Source().Range(minInclusive, maxInclusive);
  }
  static float Value() { return Source().Value(); }
  static Vector2 InsideUnitCircle() { return Source().InsideUnitCircle(); }
  static Vector3 OnUnitSphere() { return Source().OnUnitSphere(); }
  static Vector3 InsideUnitSphere() { return Source().InsideUnitSphere(); }
  static void InitState(uint32_t seed) { Source().Seed(seed); }
  static void Script(std::vector<float> values) { Source().Script(std::move(values)); }
};

}  // namespace engine
