#include "race/ForceArea.h"

#include "race/Controller.h"

void ForceArea::ApplyAreaForce(Controller& racer) const {
  racer.ApplyAreaForce(speedMultiplier, jumpMultiplier, disableWallDirection);
}
