/*
 * Turns control points into a curve and a table of arc lengths, so that callers can work in
 * fractions of the length. Each change of points or settings runs Rebuild, which samples the
 * segments through SegmentPoint and stores the running distance in cumulative_. Evaluate goes the
 * other way: Locate finds the table interval for a distance and turns it into a segment and
 * parameter for SegmentPoint. Travel, Tangent and Project build on the same table, which stays
 * empty when there are no segments.
 */
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Lengths this close to the end count as the end, whatever the rounding of the sums before.
constexpr double kEndSnap = 1e-6;
constexpr int kMinSamples = 1;
// Knot spacing floor, so coincident control points do not divide by zero.
constexpr float kMinKnotStep = 1e-4f;
// Fraction step of the finite difference that gives the tangent.
constexpr double kTangentStep = 1e-4;
}  // namespace

SplinePath::SplinePath(std::vector<Vector3> points, SplineSettings settings)
    : points_(std::move(points)), settings_(settings) {
  Rebuild();
}

void SplinePath::SetPoints(std::vector<Vector3> points) {
  points_ = std::move(points);
  Rebuild();
}

void SplinePath::SetSettings(SplineSettings settings) {
  settings_ = settings;
  Rebuild();
}

int SplinePath::SegmentCount() const {
  const int n = static_cast<int>(points_.size());
  if (n < 2) return 0;
  // A closed path has one more segment, from the last point back to the first: 4 points give 4
  // segments, or 3 when open.
  return settings_.closed ? n : n - 1;
}

// An open path needs at least two points here, since the phantoms read the second and the second
// to last. Callers make sure of it by stopping when SegmentCount is 0.
Vector3 SplinePath::Control(int i) const {
  const int n = static_cast<int>(points_.size());
  // The added n keeps negative indices in range, as % keeps the sign in C++: with 4 points, -1
  // gives 3 and 5 gives 1.
  if (settings_.closed) return points_[((i % n) + n) % n];
  // Mirrored phantoms make the ends start and stop along the first and last legs.
  if (i < 0) return points_[0] * 2.0f - points_[1];
  if (i >= n) return points_[n - 1] * 2.0f - points_[n - 2];
  return points_[i];
}

// Centripetal Catmull-Rom (Barry-Goldman form): unlike the uniform kind it never loops back
// or overshoots between unevenly spaced points, so the arc length is the length one sees.
Vector3 SplinePath::SegmentPoint(int s, float t) const {
  const Vector3 p0 = Control(s - 1), p1 = Control(s), p2 = Control(s + 1), p3 = Control(s + 2);
  // Returning the control points themselves makes neighbouring segments join exactly, with no
  // rounding from the blend.
  if (t <= 0) return p1;
  if (t >= 1) return p2;
  auto knot = [](Vector3 a, Vector3 b) {
    // The square root of the distance is what makes the curve centripetal: legs of length 4 and 9
    // get knot steps of 2 and 3.
    return std::max(std::sqrt(Vector3::Distance(a, b)), kMinKnotStep);
  };
  const float k0 = 0, k1 = k0 + knot(p0, p1), k2 = k1 + knot(p1, p2), k3 = k2 + knot(p2, p3);
  const float u = k1 + (k2 - k1) * t;
  auto mix = [u](Vector3 a, Vector3 b, float ka, float kb) {
    // Gives a at u = ka and b at u = kb. The three rounds below narrow four points to one, and u
    // stays between k1 and k2, the span from p1 to p2.
    return a * ((kb - u) / (kb - ka)) + b * ((u - ka) / (kb - ka));
  };
  const Vector3 a1 = mix(p0, p1, k0, k1), a2 = mix(p1, p2, k1, k2), a3 = mix(p2, p3, k2, k3);
  const Vector3 b1 = mix(a1, a2, k0, k2), b2 = mix(a2, a3, k1, k3);
  return mix(b1, b2, k1, k2);
}

void SplinePath::Rebuild() {
  cumulative_.clear();
  length_ = 0;
  const int segments = SegmentCount();
  if (segments == 0) return;
  const int n = std::max(settings_.samplesPerSegment, kMinSamples);
  cumulative_.reserve(static_cast<size_t>(segments) * n + 1);
  // Sample 0 is the start of the path, so the table has segments * n + 1 entries and the loop
  // below starts at i = 1 to count each joint once.
  cumulative_.push_back(0);
  double total = 0;
  Vector3 prev = SegmentPoint(0, 0);
  for (int s = 0; s < segments; ++s) {
    for (int i = 1; i <= n; ++i) {
      const Vector3 p = SegmentPoint(s, static_cast<float>(i) / n);
      total += Vector3::Distance(prev, p);
      cumulative_.push_back(total);
      prev = p;
    }
  }
  length_ = static_cast<float>(total);
}

void SplinePath::Locate(double distance, int& segment, float& t) const {
  const int n = std::max(settings_.samplesPerSegment, kMinSamples);
  const double total = cumulative_.back();
  // Keeps the search inside the table, so a distance slightly off either end lands on that end.
  distance = std::clamp(distance, 0.0, total);
  // First sample at or beyond the distance.
  auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
  size_t hi = static_cast<size_t>(it - cumulative_.begin());
  if (hi == 0) {
    segment = 0;
    t = 0;
    return;
  }
  hi = std::min(hi, cumulative_.size() - 1);
  const size_t lo = hi - 1;
  const double span = cumulative_[hi] - cumulative_[lo];
  const double k = span > 0 ? (distance - cumulative_[lo]) / span : 0.0;
  // With n = 4, lo = 5 and k = 0.5, param is 5.5 / 4 = 1.375: segment 1 at t = 0.375.
  const double param = (static_cast<double>(lo) + k) / n;  // in segments
  // At the very end param equals the segment count; the cap turns that into the last segment at t
  // = 1.
  segment = std::min(static_cast<int>(param), SegmentCount() - 1);
  t = static_cast<float>(param - segment);
}

Vector3 SplinePath::Evaluate(double fraction) const {
  if (points_.empty()) return Vector3::Zero();
  if (SegmentCount() == 0) return points_.front();
  fraction = std::clamp(fraction, 0.0, 1.0);
  if (fraction >= 1) return settings_.closed ? points_.front() : points_.back();
  int s = 0;
  float t = 0;
  Locate(fraction * cumulative_.back(), s, t);
  return SegmentPoint(s, t);
}

Vector3 SplinePath::Tangent(double fraction) const {
  if (length_ <= 0) return Vector3::Zero();
  // Near an end the clamp makes the difference one-sided. Normalizing afterwards removes the
  // effect of the shorter step.
  const double a = std::clamp(fraction - kTangentStep, 0.0, 1.0);
  const double b = std::clamp(fraction + kTangentStep, 0.0, 1.0);
  return (Evaluate(b) - Evaluate(a)).Normalized();
}

double SplinePath::Travel(double from, float distance, bool* reachedEnd) const {
  auto end = [&] {
    if (reachedEnd) *reachedEnd = true;
    return 1.0;
  };
  if (reachedEnd) *reachedEnd = false;
  if (length_ <= 0) return end();
  // Written as a negation so that NaN is caught as well.
  if (!(distance > 0)) {
    Log::Warning("SplinePath.Travel: the distance must be positive; the travel ends here");
    return end();
  }
  const double total = cumulative_.back();
  const double d = std::clamp(from, 0.0, 1.0) * total + distance;
  // On a path of length 10, a step of 2 from 0.8 reaches 10, past the limit of 9.99999, and so
  // ends; from 0 it returns 0.2.
  if (d >= total * (1 - kEndSnap)) return end();
  return d / total;
}

float SplinePath::DistanceAt(double fraction) const {
  return static_cast<float>(std::clamp(fraction, 0.0, 1.0) * length_);
}

double SplinePath::FractionAt(float distance) const {
  if (length_ <= 0) return 1.0;
  return std::clamp(static_cast<double>(distance) / length_, 0.0, 1.0);
}

double SplinePath::Project(Vector3 point) const {
  if (cumulative_.empty()) return 0;
  const int n = std::max(settings_.samplesPerSegment, kMinSamples);
  double best = std::numeric_limits<double>::infinity();
  size_t bestIndex = 0;
  for (size_t i = 0; i < cumulative_.size(); ++i) {
    // The last sample would fall in a segment that does not exist. With n = 32 and 2 segments, i =
    // 64 becomes segment 1 at t = 1.
    const int s = std::min(static_cast<int>(i) / n, SegmentCount() - 1);
    const float t = static_cast<float>(static_cast<int>(i) - s * n) / n;
    const double d = (SegmentPoint(s, t) - point).SqrMagnitude();
    // A strict comparison keeps the first of equal samples, so the joint of a closed path gives 0
    // and not 1.
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  }
  return length_ > 0 ? cumulative_[bestIndex] / cumulative_.back() : 0.0;
}

}  // namespace engine
