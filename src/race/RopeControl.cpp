#include "race/RopeControl.h"

#include "race/Controller.h"
#include "race/Rope.h"

void RopeControl::Awake() {
  controller_ = GetComponent<Controller>();
}

void RopeControl::ExitRope() {
  StopAllRoutines();
  if (!controller_) return;
  controller_->SetAnimBool("OnRope", false);
  controller_->SetAnimBool("isJumped", true);
  controller_->UpdateState(PlayerState::OnAir);
}

void RopeControl::StopControl() {
  StopAllRoutines();
}

void RopeControl::StartRope(Rope&) {}
