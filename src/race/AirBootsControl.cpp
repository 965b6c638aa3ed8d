/*
 * Carries a racer through an air-boots zone from contact to launch. StartAirBoots copies the
 * zone's numbers into fields and starts two routines side by side: FlyRoutine applies the vertical
 * forces and TurnRoutine swings the facing direction. StopControl ends both, and JumpOnAirBoots
 * calls it before launching with the stored exit vector.
 */
#include "race/AirBootsControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "race/AirBootsPlatform.h"
#include "race/Controller.h"

using engine::ForceMode;
using engine::Vector3;

void AirBootsControl::Awake() {
  controller = GetComponent<Controller>();
}

float AirBootsControl::Y() const {
  return GetTransform().Position().y;
}

float AirBootsControl::VerticalSpeed() const {
  engine::Rigidbody* body = controller->GetRigidbody();
  return body ? body->Velocity().y : 0.0f;
}

void AirBootsControl::StartAirBoots(AirBootsPlatform& zone) {
  if (!controller) return;
  Controller& c = *controller;
  // The zone already recorded as the last platform is refused, so repeated contacts with it do not
  // restart the flight.
  if (!c.GetInteractionState() || c.GetLastPlatform() == &zone) return;
  c.SetLastPlatform(&zone);
  c.UpdateState(PlayerState::OnAirBoots);
  airForce = zone.GetAirForce();
  forceAcceleration = zone.GetForceAcceleration();
  maxAirForce = zone.GetMaxAirForce();
  // Half the y scale leads from the zone's position to its top: position 2 and scale 1 give 2 +
  // 0.5 + 1.2 = 3.7.
  hoverHeight =
      zone.GetTransform().Position().y + zone.GetTransform().LocalScale().y * 0.5f + kHoverAbove;
  exitForce_ = zone.GetExitDirection();
  // Only the sign of x matters here; an x of exactly 0 gives -X.
  exitDirection_ = exitForce_.x > 0 ? Vector3{1, 0, 0} : Vector3{-1, 0, 0};
  platform = &zone;
  moveForceState_ = zone.disabledXVelocity;
  c.SetAnimBool("OnAirBoots", true);
  // Running routines must end first, or two flights would push the same body. The new ones start
  // last because they read the fields set above.
  StopControl();
  fly_ = StartRoutine(FlyRoutine());
  turn_ = StartRoutine(TurnRoutine());
}

void AirBootsControl::CenterOverPlatform() {
  AirBootsPlatform* zone = platform.Get();
  engine::Rigidbody* body = controller->GetRigidbody();
  if (!zone || !body) return;
  const float toCentre = zone->GetTransform().Position().x - GetTransform().Position().x;
  const Vector3 v = body->Velocity();
  if (std::abs(toCentre) < kCentreBand) {
    controller->ResetXVelocity();
    return;
  }
  // Pointed at the centre: multiplying by the sign would flip a runner left of it every frame.
  const float sign = toCentre > 0 ? 1.0f : -1.0f;
  body->SetVelocity({sign * std::abs(v.x), v.y, v.z});
}

engine::Routine AirBootsControl::FlyRoutine() {
  Controller& c = *controller;
  float lift = airForce;
  Vector3 liftVector{0, lift, 0};
  currentDownForce = downForce;
  const auto grow = [&] {
    // Growth follows frame time: from 10 at 10 a second, a 0.02 s frame gives 10.2. std::clamp
    // needs maxAirForce to be at least 0.
    lift = std::clamp(lift + forceAcceleration * engine::Time::DeltaTime(), 0.0f, maxAirForce);
  };
  // This loop tests height alone, so a racer leaving the boots below the hover height needs
  // StopControl to end it.
  while (Y() <= hoverHeight) {
    c.AddForce({0, -currentDownForce, 0}, ForceMode::Acceleration);
    c.AddForce(liftVector, ForceMode::Acceleration);
    CenterOverPlatform();
    grow();
    liftVector = {0, lift, 0};
    co_await engine::wait::EndOfFrame();
  }
  lift = airForce;
  while (c.GetState() == PlayerState::OnAirBoots) {
    if (Y() > hoverHeight) {
      // With the base pull of 35, a body still rising is pulled at 105 and a falling one at 35.
      currentDownForce = VerticalSpeed() > 0 ? downForce * kRisingPullFactor : downForce;
      c.AddForce({0, -currentDownForce, 0}, ForceMode::Acceleration);
    } else {
      c.AddForce(liftVector, ForceMode::Acceleration);
      grow();
      // Cuts the lift each frame the body is not falling, for example from 20 to 16, so that
      // growth does not pile up.
      if (VerticalSpeed() >= 0) lift *= kRisingLiftDamping;
      liftVector = {0, lift, 0};
    }
    co_await engine::wait::EndOfFrame();
  }
}

engine::Routine AirBootsControl::TurnRoutine() {
  Controller& c = *controller;
  const Vector3 start = c.GetMoveDirection();
  if (start == exitDirection_) co_return;
  float timer = kTurnTime;
  float angle = 0;
  while (true) {
    // Turns the starting direction by the total angle, about 180 degrees after one second; the
    // exact exit direction is set at the end.
    c.UpdateRotation(engine::Quaternion::Euler(0, angle, 0) * start);
    angle += kTurnSpeed * engine::Time::DeltaTime();
    timer -= engine::Time::DeltaTime();
    co_await engine::wait::EndOfFrame();
    if (timer <= 0) {
      c.UpdateRotation(exitDirection_);
      co_return;
    }
  }
}

void AirBootsControl::JumpOnAirBoots() {
  // Comes first because neither the climb loop nor the turn watches the state changed below.
  StopControl();
  if (!controller) return;
  Controller& c = *controller;
  c.SetAnimBool("OnGround", false);
  c.SetAnimBool("OnAirBoots", false);
  c.SetAnimBool("isJumped", true);
  // Clearing the velocity before the impulse keeps the bobbing speed out of the launch.
  c.ResetVelocity();
  c.UpdateState(PlayerState::OnAir);
  c.SetMoveDirection(exitDirection_);
  c.AddForce(exitForce_, ForceMode::Impulse);
  if (moveForceState_) c.DisableMoveForce();
}

void AirBootsControl::StopControl() {
  if (fly_) StopRoutine(fly_);
  if (turn_) StopRoutine(turn_);
  fly_ = {};
  turn_ = {};
}
