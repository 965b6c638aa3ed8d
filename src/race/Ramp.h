// A ramp: racers touching it run the way the slope rises.
#pragma once

#include "race/PlatformBase.h"

class Ramp : public PlatformBase {
  ENGINE_COMPONENT(Ramp)
 public:
  engine::Vector3 rampDirection;  // computed at creation from the ramp's tilt

  void Awake() override { ComputeRampDirection(); }
  engine::Vector3 GetRampDirection() const { return rampDirection; }
  void ComputeRampDirection();
};
