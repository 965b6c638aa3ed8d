// The racer-side control of air boots: lifts the runner to the zone's hover height, drawing it
// over the zone's centre on the way up, holds it bobbing there and turns the model towards the
// exit; a jump launches it with the zone's exit vector.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "race/AirBootsPlatform.h"
#include "race/IDeviceControl.h"

class Controller;

class AirBootsControl : public engine::Behaviour, public IDeviceControl {
  ENGINE_COMPONENT(AirBootsControl)
 public:
  static constexpr float kDownForce = 35;        // base pull
  static constexpr float kRisingPullFactor = 3;  // above the hover height while still rising
  static constexpr float kHoverAbove = 1.2f;     // hover height over the zone's top
  static constexpr float kCentreBand = 0.5f;     // no sideways motion this close to the centre
  static constexpr float kRisingLiftDamping = 0.8f;
  static constexpr float kTurnTime = 1;     // s
  static constexpr float kTurnSpeed = 180;  // degrees a second

  // --- State, taken from the zone at entry ---
  Controller* controller = nullptr;
  engine::Handle<AirBootsPlatform> platform;
  float downForce = kDownForce;
  float airForce = 0, forceAcceleration = 0, maxAirForce = 0;
  float hoverHeight = 0;
  float currentDownForce = 0;

  engine::Vector3 ExitForce() const { return exitForce_; }
  engine::Vector3 ExitDirection() const { return exitDirection_; }
  bool MoveForceState() const { return moveForceState_; }

  void Awake() override;
  // Entry from the contact routing; may refuse.
  void StartAirBoots(AirBootsPlatform& zone);
  void JumpOnAirBoots();
  void StopControl() override;

 private:
  engine::Routine FlyRoutine();
  engine::Routine TurnRoutine();
  void CenterOverPlatform();
  float Y() const;
  float VerticalSpeed() const;

  engine::Vector3 exitForce_;
  engine::Vector3 exitDirection_{1, 0, 0};
  bool moveForceState_ = false;
  engine::RoutineHandle fly_, turn_;
};
