// A slide: racers landing on it slide along its exit direction with a speed factor.
#pragma once

#include "engine/core/GameObject.h"
#include "race/PlatformBase.h"

class SlidePlatform : public PlatformBase {
  ENGINE_COMPONENT(SlidePlatform)
 public:
  float slideSpeedPower = 0;  // factor on the racer's speed multiplier while sliding
  bool useDistancePower = false;
  float distancePower = 1;
  engine::GameObject* distanceStartTransform = nullptr;
  engine::GameObject* distanceFinishTransform = nullptr;

  // The full power at the start of the measured stretch, none at its finish.
  float GetSlidePower(engine::Vector3 position) const;
};
