// The racer-side control of air boots: owns the runner while it rides, lets it go on a jump.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "race/IDeviceControl.h"

class Controller;
class AirBootsPlatform;

class AirBootsControl : public engine::Behaviour, public IDeviceControl {
  ENGINE_COMPONENT(AirBootsControl)
 public:
  void Awake() override;
  // Entry from the contact routing; the ride itself is not built yet, so the racer passes by.
  void StartAirBoots(AirBootsPlatform& platform);
  // Leaves the ride in the air.
  void JumpOnAirBoots();
  void StopControl() override;

 private:
  Controller* controller_ = nullptr;
};
