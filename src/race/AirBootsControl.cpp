#include "race/AirBootsControl.h"

#include "race/AirBootsPlatform.h"
#include "race/Controller.h"

void AirBootsControl::Awake() {
  controller_ = GetComponent<Controller>();
}

void AirBootsControl::JumpOnAirBoots() {
  StopAllRoutines();
  if (!controller_) return;
  controller_->SetAnimBool("OnAirBoots", false);
  controller_->SetAnimBool("isJumped", true);
  controller_->UpdateState(PlayerState::OnAir);
}

void AirBootsControl::StopControl() {
  StopAllRoutines();
}

void AirBootsControl::StartAirBoots(AirBootsPlatform&) {}
