// A solid platform that changes a racer's speed while it stands on it.
#pragma once

#include "engine/core/Component.h"

class FlipPlatform : public engine::Behaviour {
  ENGINE_COMPONENT(FlipPlatform)
 public:
  float speedMultiplier = 1;  // must not be 0: it is divided out when the contact ends
  float GetSpeedMultipler() const { return speedMultiplier; }
};
