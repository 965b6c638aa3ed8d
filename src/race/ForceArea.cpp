#include "race/ForceArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "race/Controller.h"

void ForceArea::Start() {
  // Both factors are divided out when the boost ends; the racer treats 0 as 1.
  if (speedMultiplier == 0 || jumpMultiplier == 0)
    engine::Log::Warning("force area '" + GetGameObject().Name() +
                         "' has a factor of 0; treated as 1");
}

void ForceArea::ApplyAreaForce(Controller& racer) const {
  racer.ApplyAreaForce(speedMultiplier, jumpMultiplier, disableWallDirection);
}
