/*
 * Caches the world-space path of a spline: the setters only mark it dirty, and WorldPath rebuilds
 * it on the next query.
 */
#include "engine/spline/Spline.h"

#include "engine/core/Transform.h"

namespace engine {

void Spline::SetLocalPoints(std::vector<Vector3> points) {
  localPoints_ = std::move(points);
  dirty_ = true;
}

void Spline::SetSettings(SplineSettings settings) {
  settings_ = settings;
  dirty_ = true;
}

const SplinePath& Spline::WorldPath() const {
  const Transform& t = GetTransform();
  // The stamp tells whether the transform changed since the last build; without it a moved object
  // would keep its old path.
  const uint64_t stamp = t.ChangeStamp();
  if (dirty_ || stamp != builtStamp_) {
    std::vector<Vector3> world;
    world.reserve(localPoints_.size());
    for (const Vector3& p : localPoints_) world.push_back(t.TransformPoint(p));
    world_ = SplinePath(std::move(world), settings_);
    builtStamp_ = stamp;
    dirty_ = false;
  }
  return world_;
}

}  // namespace engine
