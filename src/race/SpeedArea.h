// A trigger volume that scales the speed of a racer entering it.
#pragma once

#include "engine/core/Component.h"

class SpeedArea : public engine::Behaviour {
  ENGINE_COMPONENT(SpeedArea)
 public:
  float speedMultiplier = 1;  // factor on the racer's speed multiplier

  float GetSpeedMultiplier() const { return speedMultiplier; }
};
