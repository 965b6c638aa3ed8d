// A spline on a scene object: control points in the object's local space, queried in world
// space. The world path is rebuilt when the points or the object's transform change.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/spline/SplinePath.h"

namespace engine {

class Spline : public Component {
  ENGINE_COMPONENT(Spline)
 public:
  Spline() = default;
  explicit Spline(std::vector<Vector3> localPoints, SplineSettings settings = {})
      : localPoints_(std::move(localPoints)), settings_(settings) {}

  const std::vector<Vector3>& LocalPoints() const { return localPoints_; }
  void SetLocalPoints(std::vector<Vector3> points);
  void SetSettings(SplineSettings settings);

  // The same operations as SplinePath, in world space.
  const SplinePath& WorldPath() const;
  Vector3 Evaluate(double fraction) const { return WorldPath().Evaluate(fraction); }
  Vector3 Tangent(double fraction) const { return WorldPath().Tangent(fraction); }
  float Length() const { return WorldPath().Length(); }
  double Travel(double from, float distance, bool* reachedEnd = nullptr) const {
    return WorldPath().Travel(from, distance, reachedEnd);
  }
  double Project(Vector3 worldPoint) const { return WorldPath().Project(worldPoint); }

 private:
  std::vector<Vector3> localPoints_;
  SplineSettings settings_;
  mutable SplinePath world_;
  mutable uint64_t builtStamp_ = 0;
  mutable bool dirty_ = true;
};

}  // namespace engine
