// A trigger volume that sets the direction of travel a racer must have after passing it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class DirectionCheck : public engine::Behaviour {
  ENGINE_COMPONENT(DirectionCheck)
 public:
  engine::Vector3 MoveDirection{1, 0, 0};
};
