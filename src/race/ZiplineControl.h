// The racer-side control of a zipline: hangs the runner under a cable it touches from below, lets
// the runner's velocity rule carry it, and lets go when the ride time is up, when the runner
// passes the cable's finish end, or on a jump.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "race/IDeviceControl.h"

class Controller;
class Zipline;

class ZiplineControl : public engine::Behaviour, public IDeviceControl {
  ENGINE_COMPONENT(ZiplineControl)
 public:
  // Distance below the cable at which the runner hangs; also the least distance to be taken.
  static constexpr float kHangDistance = 1.3f;
  static constexpr float kPushOff = 3.5f;  // upward impulse on letting go

  Controller* controller = nullptr;
  float appliedMultiplier = 1;  // divided out again when the runner lets go

  void Awake() override;
  // Called in every physics step of contact with the zipline's trigger; may refuse silently.
  void StartZipline(Zipline& zipline);
  // Lets go; the jump handling adds an ordinary jump.
  void JumpOnZipline();
  void StopControl() override;

 private:
  engine::Routine RideRoutine(double end);
  bool PastFinish() const;
  void Leave();

  engine::RoutineHandle ride_;
  engine::Handle<Zipline> zipline_;
};
