/*
 * Runs a pole ride as a routine: StartPole copies the pole's exit settings, puts the racer in
 * OnPole and starts SlideRoutine, which pushes down until the ground check succeeds and then sets
 * the racer running. JumpOnPole and StopControl cut that routine short; of the two, only the jump
 * also changes the racer's state, animation and depth.
 */
#include "race/PoleControl.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "race/Controller.h"
#include "race/PolePlatform.h"
#include "race/StateManager.h"

using engine::Vector3;

void PoleControl::Awake() {
  controller = GetComponent<Controller>();
  stateManager = GetComponent<StateManager>();
}

void PoleControl::StartPole(PolePlatform& pole) {
  if (!controller || !stateManager) return;
  Controller& c = *controller;
  // A racer is not taken by the pole it already has as its last platform, so touching the same
  // trigger again does not restart the ride.
  if (!c.GetInteractionState() || c.GetLastPlatform() == &pole) return;
  exitDirection = pole.GetExitDirection();
  exitForce = pole.GetExitForce();
  downGravity = pole.GetPoleSpeedMultiplier();
  exitDisablesMoveForce = pole.disabledXVelocity;

  c.SetAnimInt("PoleType", static_cast<int>(pole.poleType));
  c.SetAnimBool("OnPole", true);
  c.UpdateState(PlayerState::OnPole);
  c.ResetVelocity();
  c.SetMoveDirection({0, -1, 0});
  c.SetLastPlatform(&pole);
  c.ResetAreaForce();
  // Lined up with the pole; depth is kept until the runner leaves it.
  const Vector3 p = GetTransform().Position();
  GetTransform().SetPosition({pole.GetTransform().Position().x, p.y, p.z});
  slide_ = StartRoutine(SlideRoutine());
}

void PoleControl::SetDepthZero() {
  const Vector3 p = GetTransform().Position();
  GetTransform().SetPosition({p.x, p.y, 0});
}

engine::Routine PoleControl::SlideRoutine() {
  // Checked before the first push, so a racer that enters already standing on the ground goes
  // straight to the exit steps.
  bool grounded = stateManager->CheckGround();
  while (!grounded) {
    // Applied at the next physics step only, whatever the race does.
    if (engine::Rigidbody* body = controller->GetRigidbody())
      body->AddForce({0, -downGravity, 0}, engine::ForceMode::Force);
    grounded = stateManager->CheckGround();
    co_await engine::wait::EndOfFrame();
  }
  Controller& c = *controller;
  c.SetAnimBool("OnPole", false);
  c.ResetVelocity();
  c.SetMoveDirection(exitDirection);
  c.UpdateState(PlayerState::OnGround);
  SetDepthZero();
}

void PoleControl::JumpOnPole() {
  // Stopped first, or the slide would keep pushing down and later put OnGround over the jump's
  // OnAir.
  StopRoutine(slide_);
  if (!controller) return;
  Controller& c = *controller;
  c.SetAnimBool("isJumped", true);
  c.SetAnimBool("OnPole", false);
  c.ResetVelocity();
  c.SetMoveDirection(exitDirection);
  c.UpdateState(PlayerState::OnAir);
  SetDepthZero();
  c.AddForce(exitForce, engine::ForceMode::Impulse);
  if (exitDisablesMoveForce) c.DisableMoveForce();
}

void PoleControl::StopControl() {
  StopRoutine(slide_);
}
