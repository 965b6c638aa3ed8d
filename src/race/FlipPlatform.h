// A solid platform that changes a racer's speed while it stands on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

class FlipPlatform : public engine::Behaviour {
  ENGINE_COMPONENT(FlipPlatform)
 public:
  float speedMultiplier = 1;  // divided out again when the contact ends

  void Start() override {
    if (speedMultiplier == 0)
      engine::Log::Warning("speedMultiplier of flip platform '" + GetGameObject().Name() +
                           "' is 0; treated as 1");
  }
  float GetSpeedMultipler() const { return speedMultiplier == 0 ? 1.0f : speedMultiplier; }
};
