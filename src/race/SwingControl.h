// The racer-side control of a swing: owns the runner while it rides, lets it go on a jump.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "race/IDeviceControl.h"

class Controller;
class Swing;

class SwingControl : public engine::Behaviour, public IDeviceControl {
  ENGINE_COMPONENT(SwingControl)
 public:
  engine::Vector3 exitForce;  // push given when the racer jumps off

  engine::Vector3 GetExitForce() const { return exitForce; }

  void Awake() override;
  // Entry from the contact routing; the ride itself is not built yet, so the racer passes by.
  void StartSwing(Swing& swing);
  // Leaves the ride in the air.
  void ExitSwing();
  void StopControl() override;

 private:
  Controller* controller_ = nullptr;
};
