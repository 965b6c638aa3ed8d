// PlayerController routines of the wall-jump, climbing and swimming features. They keep their
// places in the per-step and per-frame sequences and do nothing until those features land.
#include "kit/movement/PlayerController.h"

void PlayerController::ComputeClimbingDetectorPositions() {}
void PlayerController::ApplyPositionCorrection() {}
void PlayerController::UpdateGravityWhileClimbing() {}
void PlayerController::CheckGrabClimbableSurface() {}
void PlayerController::ReadClimbingInput() {}
void PlayerController::JumpOffClimbableSurface() {}
void PlayerController::UpdateClimbing() {}
void PlayerController::PullUpAtTop() {}
void PlayerController::UpdateClimbAnimator() {}
void PlayerController::ApplyPositionCorrectionAfterMove() {}
