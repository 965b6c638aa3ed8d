/*
 * Decides whether a jump request is allowed and turns it into an impulse or a device exit. Jump
 * reads the runner's state once, so its final switch still goes by the state from before any exit
 * changed it. The refusals all come before the first write to the runner, which is what lets a
 * refused jump change nothing.
 */
#include "race/JumpManager.h"

#include "race/AirBootsControl.h"
#include "race/Controller.h"
#include "race/LadderControl.h"
#include "race/PoleControl.h"
#include "race/RopeControl.h"
#include "race/SwingControl.h"
#include "race/ZiplineControl.h"

using engine::ForceMode;

void JumpManager::Awake() {
  controller = GetComponent<Controller>();
  swingControl = GetComponent<SwingControl>();
  ropeControl = GetComponent<RopeControl>();
  poleControl = GetComponent<PoleControl>();
  ladderControl = GetComponent<LadderControl>();
  ziplineControl = GetComponent<ZiplineControl>();
  airBootsControl = GetComponent<AirBootsControl>();
}

bool JumpManager::Jump() {
  if (!controller || !controller->isGamePlaying) return false;
  Controller& c = *controller;
  const PlayerState state = c.GetState();

  // A jump on a ladder only lets go, whatever else holds.
  if (state == PlayerState::OnLadder) {
    if (ladderControl) ladderControl->ExitLadder();
    return true;
  }

  const bool inAir = state == PlayerState::OnAir;
  // Under an area boost only a runner that is not in the air and for which IsJumped holds gets
  // past this test.
  if (c.IsAreaForceApplyed() && (inAir || !c.IsJumped())) return false;
  if (inAir && !c.GetDoubleJump()) return false;
  if (inAir && c.GetDoubleJump() && c.IsDoubleJumped()) return false;

  if (state == PlayerState::ClimbingUp || state == PlayerState::ClimbingDown)
    c.ReverseMoveDirection();

  float power = c.GetJumpPower();
  if (inAir && !c.IsDoubleJumped()) {
    // The flag has to be set before NomalJump, which reads it to choose the animation start. With
    // a jump power of 10 and a double-jump power of 0.8, the impulse becomes 8.
    c.SetDoubleJumpState(true);
    power *= c.GetDoubleJumpPower();
  }

  c.ResetYVelocity();
  c.CheckStopped();

  switch (state) {
    case PlayerState::OnSwing:
      if (swingControl) {
        // The rider is released first; SwingJump then clears the velocity, so the exit force alone
        // sets the flight.
        swingControl->ExitSwing();
        SwingJump(swingControl->GetExitForce());
      }
      break;
    case PlayerState::OnRope:
      if (ropeControl) ropeControl->ExitRope();
      break;
    case PlayerState::OnPole:
      if (poleControl) poleControl->JumpOnPole();
      break;
    case PlayerState::OnAirBoots:
      if (airBootsControl) airBootsControl->JumpOnAirBoots();
      break;
    default:
      // A zipline gets its own exit and then the ordinary impulse too, unlike the other devices.
      if (state == PlayerState::OnZipline && ziplineControl) ziplineControl->JumpOnZipline();
      NomalJump(power);
      break;
  }
  return true;
}

void JumpManager::NomalJump(float power) {
  Controller& c = *controller;
  c.AddForce({0, power, 0}, ForceMode::Impulse);
  c.UpdateLastJumpTime();
  // A wall jump starts halfway in, while a double jump already has its flag set and plays from the
  // beginning.
  if (c.GetState() != PlayerState::OnGround && !c.IsDoubleJumped()) {
    c.PlayAnim("Jump Start", 0, kAirJumpAnimStart);
    c.SetAnimBool("OnWall", false);
  } else {
    c.PlayAnim("Jump Start", 0, 0);
  }
}

void JumpManager::SwingJump(engine::Vector3 force) {
  Controller& c = *controller;
  c.ResetVelocity();
  c.AddForce(force, ForceMode::Impulse);
  c.UpdateLastJumpTime();
  c.PlayAnim("Jump Start", 0, 0);
}
