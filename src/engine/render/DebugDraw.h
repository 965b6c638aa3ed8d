// Debug lines: recorded for tests and for a viewer to draw; they cost nothing else headless.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

struct DebugLine {
  Vector3 from;
  Vector3 to;
  Color color = Color::White();
  double expires = 0;  // scaled game time after which it is dropped
};

class DebugDraw {
 public:
  // duration 0 keeps the line for the current frame only.
  static void Line(Vector3 from, Vector3 to, Color color = Color::White(), float duration = 0);
  static void Ray(Vector3 origin, Vector3 direction, Color color = Color::White(),
                  float duration = 0);
  // The lines still shown at the current game time.
  static const std::vector<DebugLine>& Lines();
  static void Clear();
};

}  // namespace engine
