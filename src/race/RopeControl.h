// The racer-side control of a rope: owns the runner while it rides, lets it go on a jump.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "race/IDeviceControl.h"

class Controller;
class Rope;

class RopeControl : public engine::Behaviour, public IDeviceControl {
  ENGINE_COMPONENT(RopeControl)
 public:
  void Awake() override;
  // Entry from the contact routing; the ride itself is not built yet, so the racer passes by.
  void StartRope(Rope& part);
  // Leaves the ride in the air.
  void ExitRope();
  void StopControl() override;

 private:
  Controller* controller_ = nullptr;
};
