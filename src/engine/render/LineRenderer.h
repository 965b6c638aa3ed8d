// A polyline drawn through points with a width and colour ramp.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
  ENGINE_COMPONENT(LineRenderer)
 public:
  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; shrinking drops the last ones.
  void SetPositionCount(int count) { positions_.resize(count < 0 ? 0 : count); }
  // Out-of-range indices are ignored (writes) or read as zero.
  void SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < PositionCount()) positions_[index] = p;
  }
  Vector3 GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions_[index] : Vector3::Zero();
  }
  void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
  const std::vector<Vector3>& Positions() const { return positions_; }

  float startWidth = 1.0f;  // world units
  float endWidth = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;  // false: points are in the object's local space
  bool loop = false;          // joins the last point to the first

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
