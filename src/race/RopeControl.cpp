/*
 * Takes a runner onto a rope, carries it up frame by frame and throws it off again. StartRope
 * copies the part's speed and exit settings into the component, so ExitRope can run without
 * looking at a part. The climb is a routine that picks the nearest part anew each frame, and
 * climb_ is the handle by which a new start or StopControl ends an earlier climb.
 */
#include "race/RopeControl.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "race/Controller.h"
#include "race/Rope.h"

using engine::Vector3;

void RopeControl::Awake() {
  controller = GetComponent<Controller>();
}

void RopeControl::StartRope(Rope& part) {
  if (!controller) return;
  Controller& c = *controller;
  // The whole rope is one platform: no part of it takes the runner again before it lands.
  if (!c.GetInteractionState() || c.GetLastPlatform() == part.GetParentRope()) return;
  activeRope = &part;
  part.AddForce(c.GetMoveDirection());
  climbMultiplier = part.GetRopeSpeedMultiplier();
  exitDirection = part.GetExitDirection();
  exitForce = part.GetExitForce();
  exitDisablesMoveForce = part.disabledXVelocity;

  c.ResetVelocity();
  c.UpdateState(PlayerState::OnRope);
  c.ResetAreaForce();
  c.SetDoubleJumpState(true);  // no jump in the air after leaving, until a landing
  engine::Transform& t = GetTransform();
  const Vector3 p = t.Position();
  t.SetPosition({part.GetTransform().Position().x + kSnapOffset, p.y, p.z});
  const Vector3 q = t.Position();
  t.SetPosition({q.x, q.y, 0});
  c.SetAnimBool("OnRope", true);
  c.SetLastPlatform(part.GetParentRope());
  c.ResetAnimOffset();
  if (climb_) StopRoutine(climb_);
  climb_ = StartRoutine(ClimbRoutine());
}

engine::Routine RopeControl::ClimbRoutine() {
  Controller& c = *controller;
  // With a multiplier of 1 the factor starts at 0.2; a 0.02 s frame then adds 0.8 * 0.04, giving
  // 0.232.
  float factor = climbMultiplier * kStartClimbShare;
  float climbSpeed = c.GetMoveSpeed() * factor;
  // Fixed once for the whole climb: a runner moving towards +x hangs on the part's -x side.
  const float side = c.GetMoveDirection().x > 0 ? -1.0f : 1.0f;
  engine::Transform& t = GetTransform();
  while (Rope* rope = activeRope.Get()) {
    const float dt = engine::Time::DeltaTime();
    const Vector3 r = rope->GetTransform().Position();
    const Vector3 target = Vector3{r.x, 0, r.z} + ropeOffset * side;
    const Vector3 p = t.Position();
    const float y = p.y + climbSpeed * dt;
    // The cap at 1 makes a frame longer than 0.05 s land on the target instead of overshooting it.
    const float x = p.x + (target.x - p.x) * std::min(1.0f, dt * kFollowRate);
    t.SetPosition({x, y, target.z});
    factor += (climbMultiplier - factor) * std::min(1.0f, kClimbEaseRate * dt);
    climbSpeed = c.GetMoveSpeed() * factor;
    // If no part is returned, the loop ends at its next check.
    activeRope = rope->GetClosestRope(c);
    co_await engine::wait::EndOfFrame();
  }
}

void RopeControl::ExitRope() {
  StopControl();
  if (!controller) return;
  Controller& c = *controller;
  c.SetAnimBool("OnRope", false);
  c.SetAnimBool("isJumped", true);
  c.ResetVelocity();
  c.SetMoveDirection(exitDirection);
  c.UpdateState(PlayerState::OnAir);
  c.UpdatePlayerPosition();
  c.AddForce(exitForce, engine::ForceMode::Impulse);
  if (exitDisablesMoveForce) c.DisableMoveForce();
}

void RopeControl::StopControl() {
  if (climb_) StopRoutine(climb_);
  climb_ = {};
}
