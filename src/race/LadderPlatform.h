// A ladder: a straight line between two marker objects along which a racer hangs and is carried.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "race/PlatformBase.h"

class LadderPlatform : public PlatformBase {
  ENGINE_COMPONENT(LadderPlatform)
 public:
  engine::GameObject* startPosition = nullptr;   // one end; the ride runs from here
  engine::GameObject* finishPosition = nullptr;  // the other end
  float ladderMultiplier = 1;  // factor on the racer's speed multiplier while on the ladder

  void Start() override;

  // Projection of p onto the ladder line in the x-y plane, measured from the start end; not
  // limited to the segment.
  engine::Vector3 GetClosestPoint(engine::Vector3 p) const;
  engine::Vector3 GetLadderDirection() const;
  // 1 for a multiplier of 0, which would stop racers and be divided out at the exit.
  float GetLadderMultiplier() const;
};

// The closest-point rule shared by the ladder and the zipline: s and f are the two end objects'
// world positions; the result keeps s's own z.
engine::Vector3 ClosestPointOnDeviceLine(engine::Vector3 s, engine::Vector3 f, engine::Vector3 p);
