// One part of a rope; a racer entering it takes the part nearest to it.
#pragma once

#include "race/PlatformBase.h"

class Controller;

class Rope : public PlatformBase {
  ENGINE_COMPONENT(Rope)
 public:
  // The rope part nearest to the racer. A rope of one part is its own nearest part.
  virtual Rope& GetClosestRope(const Controller&) { return *this; }
};
