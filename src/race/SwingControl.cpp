#include "race/SwingControl.h"

#include "race/Controller.h"
#include "race/Swing.h"

void SwingControl::Awake() {
  controller_ = GetComponent<Controller>();
}

void SwingControl::ExitSwing() {
  StopAllRoutines();
  if (!controller_) return;
  controller_->SetAnimBool("OnSwing", false);
  controller_->SetAnimBool("isJumped", true);
  controller_->UpdateState(PlayerState::OnAir);
}

void SwingControl::StopControl() {
  StopAllRoutines();
}

void SwingControl::StartSwing(Swing&) {}
