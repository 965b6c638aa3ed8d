// The racer-side control of a rope: hangs the runner beside the part nearest to it and climbs it
// up while the rope swings, until a jump or an exit trigger throws it off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "race/IDeviceControl.h"
#include "race/Rope.h"

class Controller;

class RopeControl : public engine::Behaviour, public IDeviceControl {
  ENGINE_COMPONENT(RopeControl)
 public:
  // Where the runner is put beside the part on entry (x), before the climb draws it in.
  static constexpr float kSnapOffset = 0.3f;
  static constexpr float kStartClimbShare = 0.2f;  // the climb starts at this share of full speed
  static constexpr float kFollowRate = 20;         // x follow factor per second
  static constexpr float kClimbEaseRate = 2;       // climb speed ease factor per second

  // --- Settings ---
  engine::Vector3 ropeOffset{0.35f, 0, 0};  // hanging offset from the held part, mirrored by side

  // --- State, taken from the part at entry ---
  Controller* controller = nullptr;
  float climbMultiplier = 0;
  engine::Vector3 exitDirection;
  engine::Vector3 exitForce;
  bool exitDisablesMoveForce = false;
  engine::Handle<Rope> activeRope;

  void Awake() override;
  // Entry from the contact routing with the part nearest to the runner; may refuse.
  void StartRope(Rope& part);
  void ExitRope();
  void StopControl() override;
  void UpdateActiveRope(Rope* r) { activeRope = r; }

 private:
  engine::Routine ClimbRoutine();
  engine::RoutineHandle climb_;
};
