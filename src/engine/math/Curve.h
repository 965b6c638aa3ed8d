// Keyframed float curves (cubic Hermite between keys), used for tuning tables and easing.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  // Slopes (value per unit time) arriving at and leaving the key. An infinite out tangent (or the
  // next key's in tangent) makes the segment a step that holds the value until the next key.
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class Curve {
 public:
  // Sorted by time; keep it sorted when editing directly (AddKey does).
  std::vector<Keyframe> keys;

  Curve() = default;
  explicit Curve(std::vector<Keyframe> k);

  // Clamped outside the key range: the first key's value before it, the last key's after it.
  // 0 without keys.
  float Evaluate(float t) const;

  // Inserts in time order and returns the index, or -1 when a key already sits at that time.
  int AddKey(Keyframe key);
  // A key with flat tangents.
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  // Number of keys.
  int length() const { return static_cast<int>(keys.size()); }

  // Straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);
  // S-shaped ease (flat tangents at both ends).
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  static Curve Constant(float t0, float t1, float value);
};

}  // namespace engine
