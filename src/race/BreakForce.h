// A trigger volume that pushes a racer entering it with an immediate change of velocity.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class BreakForce : public engine::Behaviour {
  ENGINE_COMPONENT(BreakForce)
 public:
  float breakPower = 0;            // units/s of the push along breakDirection
  engine::Vector3 breakDirection;  // not normalised

  engine::Vector3 GetBreakDirection() const { return breakDirection * breakPower; }
};
