// The racer-side control of a zipline: owns the runner while it rides, lets it go on a jump.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "race/IDeviceControl.h"

class Controller;
class Zipline;

class ZiplineControl : public engine::Behaviour, public IDeviceControl {
  ENGINE_COMPONENT(ZiplineControl)
 public:
  void Awake() override;
  // Entry from the contact routing; the ride itself is not built yet, so the racer passes by.
  void StartZipline(Zipline& zipline);
  // Leaves the ride in the air.
  void JumpOnZipline();
  void StopControl() override;

 private:
  Controller* controller_ = nullptr;
};
