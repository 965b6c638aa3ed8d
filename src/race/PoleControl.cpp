#include "race/PoleControl.h"

#include "race/Controller.h"
#include "race/PolePlatform.h"

void PoleControl::Awake() {
  controller_ = GetComponent<Controller>();
}

void PoleControl::JumpOnPole() {
  StopAllRoutines();
  if (!controller_) return;
  controller_->SetAnimBool("OnPole", false);
  controller_->SetAnimBool("isJumped", true);
  controller_->UpdateState(PlayerState::OnAir);
}

void PoleControl::StopControl() {
  StopAllRoutines();
}

void PoleControl::StartPole(PolePlatform&) {}
