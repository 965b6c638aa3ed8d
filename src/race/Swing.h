// The grab bar of a swing, a child of the swing's pivot: the trigger volume racers touch. Its exit
// direction's x sign chooses the extreme on which a rider is let go.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "race/PlatformBase.h"
#include "race/SwingStopData.h"

class SwingRotate;

class Swing : public PlatformBase {
  ENGINE_COMPONENT(Swing)
 public:
  engine::Vector3 exitForce;  // impulse given to a racer that jumps off
  float exitGravity = 0;      // pulls that racer down while its own movement stays off

  engine::Handle<SwingRotate> swingRotate;  // the pivot among the bar's parents

  void Start() override;

  // Sets a pivot left disabled in the scene moving (it starts at once).
  void StartSwing();
  float GetSwingPosition();
  SwingStopData GetStopData();
  engine::Vector3 GetExitForce() const { return exitForce; }
  float GetExitGravity() const { return exitGravity; }

 private:
  SwingRotate* Pivot();
};
