// A platform that moves back and forth between two points of its parent's space, waits at each
// end, and can spin about its own axes.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class MovingPlatform : public engine::Behaviour {
  ENGINE_COMPONENT(MovingPlatform)
 public:
  struct Movement {
    engine::Vector3 startPosition;  // parent space
    engine::Vector3 endPosition;
    float movementSpeed = 3;            // units per second
    float waitingTimeBeforeMoving = 1;  // seconds at each end
    bool startMovingImmediately = true;
  };
  struct Rotation {
    engine::Vector3 rotationDirection;  // degrees per physics step about the own axes
    bool onlyRotateWhenMoving = false;
  };

  Movement movement;
  Rotation rotation;
  bool movingToEnd = false;
  float waitTimer = 0;  // seconds since the last arrival

  void Start() override;
  void FixedUpdate() override;
};
