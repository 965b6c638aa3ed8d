// A smooth path through control points (centripetal Catmull-Rom), measured by arc length.
//
// Fractions are of the path's length, not of its control points: Evaluate(0.5) is the point
// half-way along, whatever the spacing of the points.
//
//   SplinePath p({{0, 0, 0}, {10, 0, 0}});
//   for (double f = 0; f < 1; f = p.Travel(f, 2)) Place(p.Evaluate(f));  // 0, 2, 4, 6, 8
#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace engine {

struct SplineSettings {
  int samplesPerSegment = 32;  // arc-length table resolution; more is smoother, slower to build
  bool closed = false;         // the last point joins the first
};

class SplinePath {
 public:
  SplinePath() = default;
  explicit SplinePath(std::vector<Vector3> points, SplineSettings settings = {});

  void SetPoints(std::vector<Vector3> points);
  const std::vector<Vector3>& Points() const { return points_; }
  const SplineSettings& Settings() const { return settings_; }
  void SetSettings(SplineSettings settings);

  float Length() const { return length_; }
  // Position at a fraction of the length, clamped to [0, 1]. Zero without points.
  Vector3 Evaluate(double fraction) const;
  // Unit direction of travel there; zero on a path without length.
  Vector3 Tangent(double fraction) const;
  // The fraction reached by going `distance` forward from `from`. It returns exactly 1 once the
  // end is reached (within a millionth of the length), and sets reachedEnd. A path without length
  // and a non-positive distance also end at once (returning 1), so a loop that steps along the
  // path by Travel always terminates.
  double Travel(double from, float distance, bool* reachedEnd = nullptr) const;
  // Distance along the path at a fraction, and the reverse.
  float DistanceAt(double fraction) const;
  double FractionAt(float distance) const;
  // The fraction of the sampled point nearest to `point`.
  double Project(Vector3 point) const;

 private:
  void Rebuild();
  int SegmentCount() const;
  Vector3 Control(int i) const;  // with phantom end points on open paths
  Vector3 SegmentPoint(int segment, float t) const;
  // Segment and local parameter at a distance along the path.
  void Locate(double distance, int& segment, float& t) const;

  std::vector<Vector3> points_;
  SplineSettings settings_;
  std::vector<double> cumulative_;  // arc length at sample i (segment i / n, t = (i % n) / n)
  float length_ = 0;
};

}  // namespace engine
