// The racer-side control of a pole: lines the runner up with the pole, lets it slide down to the
// ground and sends it on in the pole's exit direction, or throws it off on a jump.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "race/IDeviceControl.h"

class Controller;
class PolePlatform;
class StateManager;

class PoleControl : public engine::Behaviour, public IDeviceControl {
  ENGINE_COMPONENT(PoleControl)
 public:
  Controller* controller = nullptr;
  StateManager* stateManager = nullptr;
  // Taken from the pole at entry.
  engine::Vector3 exitDirection;
  engine::Vector3 exitForce;
  float downGravity = 0;
  bool exitDisablesMoveForce = false;

  void Awake() override;
  // Entry from the contact routing when the runner enters the pole's trigger; may refuse.
  void StartPole(PolePlatform& pole);
  void JumpOnPole();
  void StopControl() override;

 private:
  engine::Routine SlideRoutine();
  void SetDepthZero();

  engine::RoutineHandle slide_;
};
