// A swing bar a racer grabs while it stays in the bar's trigger volume.
#pragma once

#include "race/PlatformBase.h"

class Swing : public PlatformBase {
  ENGINE_COMPONENT(Swing)
 public:
  // The bar's own start of a ride, just before the racer's swing control takes the racer.
  virtual void StartSwing() {}
};
