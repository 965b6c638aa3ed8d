/*
 * Stores keys in time order and interpolates between the two that surround a time. The constructor
 * sorts and AddKey inserts in place, because Evaluate finds its segment by binary search and
 * depends on that order. The factories build their curves through AddKey.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve::Curve(std::vector<Keyframe> k) : keys(std::move(k)) {
  // Stable, so keys with equal times keep their given order. Unlike AddKey, this path does not
  // reject duplicates.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (!(t > keys.front().time)) return keys.front().value;  // NaN reads the first key too
  if (t >= keys.back().time) return keys.back().value;
  // First key after t; t lies in [prev.time, next.time).
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float v, const Keyframe& k) { return v < k.time; });
  // The range checks above guarantee that next is neither begin() nor end(), so both dereferences
  // are valid.
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float dt = b.time - a.time;
  if (!(dt > 0.0f)) return b.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  // Tangents are slopes per unit time while s runs from 0 to 1, hence the dt factors below. At s =
  // 0.5 the weights are 0.5 for each value and 0.125 and -0.125 for the tangents.
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int Curve::AddKey(Keyframe key) {
  const auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                                   [](const Keyframe& k, float v) { return k.time < v; });
  if (at != keys.end() && at->time == key.time) return -1;
  const auto inserted = keys.insert(at, key);  // may reallocate: take begin() afterwards
  return static_cast<int>(inserted - keys.begin());
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // With t0 == t1 the slope is 0 and the second AddKey is refused, leaving a single key with v0.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  Curve c;
  c.AddKey(Keyframe{t0, v0, slope, slope});
  c.AddKey(Keyframe{t1, v1, slope, slope});
  return c;
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  Curve c;
  c.AddKey(Keyframe{t0, v0, 0.0f, 0.0f});
  c.AddKey(Keyframe{t1, v1, 0.0f, 0.0f});
  return c;
}

Curve Curve::Constant(float t0, float t1, float value) {
  return EaseInOut(t0, value, t1, value);
}

}  // namespace engine
