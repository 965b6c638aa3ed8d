// PlayerController routines of the wall-jump, climbing and swimming features. They keep their
// places in the per-step and per-frame sequences and do nothing until those features land.
#include "kit/movement/PlayerController.h"

void PlayerController::ComputeClimbingDetectorPositions() {}
