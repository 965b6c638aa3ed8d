// A trigger volume that boosts a racer's speed and jump until it lands elsewhere.
#pragma once

#include "engine/core/Component.h"

class Controller;

class ForceArea : public engine::Behaviour {
  ENGINE_COMPONENT(ForceArea)
 public:
  float speedMultiplier = 1;
  float jumpMultiplier = 1;
  bool disableWallDirection = false;  // handed to the racer as its wall-reversal flag

  void Start() override;
  void ApplyAreaForce(Controller& racer) const;
};
