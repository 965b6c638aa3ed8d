/*
 * Drives a platform to and fro with one direction flag and one timer. Each fixed step first
 * detects an arrival, which turns the flag and clears the timer, then moves the platform once the
 * timer has reached the waiting time.
 */
#include "kit/movement/MovingPlatform.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {
constexpr float kArrivalDistance = 0.01f;  // an end counts as reached this close
constexpr float kWaitStep = 0.02f;         // the wait timer's fixed step
}  // namespace

void MovingPlatform::Start() {
  GetTransform().SetLocalPosition(movement.startPosition);
  movingToEnd = true;
  // A full timer lets the platform leave on the first step; otherwise it first waits at the start.
  if (movement.startMovingImmediately) waitTimer = movement.waitingTimeBeforeMoving;
}

void MovingPlatform::FixedUpdate() {
  Transform& t = GetTransform();
  const Vector3 p = t.LocalPosition();
  if (Vector3::Distance(p, movement.startPosition) <= kArrivalDistance) {
    // The flag makes an arrival count once. Clearing the timer on every step spent at the end
    // point would keep the platform there.
    if (!movingToEnd) {
      movingToEnd = true;
      waitTimer = 0;
    }
  } else if (Vector3::Distance(p, movement.endPosition) <= kArrivalDistance && movingToEnd) {
    movingToEnd = false;
    waitTimer = 0;
  }
  waitTimer += kWaitStep;
  if (waitTimer >= movement.waitingTimeBeforeMoving) {
    const Vector3 target = movingToEnd ? movement.endPosition : movement.startPosition;
    t.SetLocalPosition(Vector3::MoveTowards(t.LocalPosition(), target,
                                            movement.movementSpeed * Time::DeltaTime()));
    if (rotation.onlyRotateWhenMoving) t.Rotate(rotation.rotationDirection);
  }
  if (!rotation.onlyRotateWhenMoving) t.Rotate(rotation.rotationDirection);
}
