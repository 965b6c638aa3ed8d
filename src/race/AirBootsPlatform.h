// A zone, usually over a block, that puts air boots on a racer entering its trigger: the racer
// rises to a hover height above it and bobs there until it jumps off with the exit vector.
#pragma once

#include "race/PlatformBase.h"

class AirBootsPlatform : public PlatformBase {
  ENGINE_COMPONENT(AirBootsPlatform)
 public:
  float airForce = 10;           // starting upward acceleration
  float forceAcceleration = 10;  // its growth per second
  float maxAirForce = 20;        // its upper limit

  float GetAirForce() const { return airForce; }
  float GetForceAcceleration() const { return forceAcceleration; }
  float GetMaxAirForce() const { return maxAirForce; }
};
