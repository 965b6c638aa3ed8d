// Root-motion moves of a racer's model: a trigger volume tagged "RootMotion" starts a move, the
// next one ends it.
#pragma once

#include "engine/core/Component.h"

class RootMotionManager : public engine::Behaviour {
  ENGINE_COMPONENT(RootMotionManager)
 public:
  bool inMotion = false;

  // Called by the racer's contact routing on every "RootMotion" volume, racing or not.
  virtual void MotionCollision() { inMotion = !inMotion; }
};
