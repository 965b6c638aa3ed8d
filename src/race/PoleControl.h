// The racer-side control of a pole: owns the runner while it rides, lets it go on a jump.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "race/IDeviceControl.h"

class Controller;
class PolePlatform;

class PoleControl : public engine::Behaviour, public IDeviceControl {
  ENGINE_COMPONENT(PoleControl)
 public:
  void Awake() override;
  // Entry from the contact routing; the ride itself is not built yet, so the racer passes by.
  void StartPole(PolePlatform& pole);
  // Leaves the ride in the air.
  void JumpOnPole();
  void StopControl() override;

 private:
  Controller* controller_ = nullptr;
};
