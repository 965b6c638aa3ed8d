#include "race/ZiplineControl.h"

#include "race/Controller.h"
#include "race/Zipline.h"

void ZiplineControl::Awake() {
  controller_ = GetComponent<Controller>();
}

void ZiplineControl::JumpOnZipline() {
  StopAllRoutines();
  if (!controller_) return;
  controller_->SetAnimBool("OnZipline", false);
  controller_->SetAnimBool("isJumped", true);
  controller_->UpdateState(PlayerState::OnAir);
}

void ZiplineControl::StopControl() {
  StopAllRoutines();
}

void ZiplineControl::StartZipline(Zipline&) {}
