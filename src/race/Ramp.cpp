/*
 * Turns the ramp's tilt about z into a direction with x of 1 or -1 and the slope's tangent as y.
 */
#include "race/Ramp.h"

#include <cmath>

#include "engine/core/Transform.h"

void Ramp::ComputeRampDirection() {
  constexpr float kHalfTurn = 180.0f;
  constexpr float kFullTurn = 360.0f;
  float a = GetTransform().LocalEulerAngles().z;
  // Angles above 180 fold to negative ones: 330 becomes -30, giving about (-1, 0.58, 0).
  if (a > kHalfTurn) a -= kFullTurn;
  const float slope = std::fabs(std::tan(std::fabs(a) * 3.14159265358979f / kHalfTurn));
  rampDirection = {a > 0 ? 1.0f : -1.0f, slope, 0};
}
