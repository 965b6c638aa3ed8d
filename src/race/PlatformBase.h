// Base of the rideable devices and level objects a racer can leave: where the racer goes when it
// leaves, and whether its own forward movement is switched off then.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class PlatformBase : public engine::Behaviour {
  ENGINE_COMPONENT(PlatformBase)
 public:
  engine::Vector3 exitDirection;
  bool disabledXVelocity = false;

  engine::Vector3 GetExitDirection() const { return exitDirection; }
};
