/*
 * Hangs the runner below a ladder line and releases it again, with appliedMultiplier carrying the
 * speed factor from the entry to the exit.
 */
#include "race/LadderControl.h"

#include "engine/core/Transform.h"
#include "race/Controller.h"
#include "race/LadderPlatform.h"

using engine::Vector3;

void LadderControl::Awake() {
  controller = GetComponent<Controller>();
}

void LadderControl::StartLadder(LadderPlatform& ladder) {
  if (!controller) return;
  Controller& c = *controller;
  if (!c.GetInteractionState() || c.GetLastPlatform() == &ladder) return;

  const Vector3 position = GetTransform().Position();
  const Vector3 closest = ladder.GetClosestPoint(position);
  const Vector3 d = position - closest;
  // Above the line, or too close to hang from it.
  if (d.y > 0 || d.Magnitude() < hangDistance) return;

  appliedMultiplier = ladder.GetLadderMultiplier();
  c.ResetVelocity();
  c.UpdateSpeedMultiplier(appliedMultiplier);
  c.UpdateState(PlayerState::OnLadder);
  c.SetMoveDirection(ladder.GetLadderDirection());
  c.UpdateRotation();
  c.SetAnimBool("OnLadder", true);
  c.SetLastPlatform(&ladder);
  c.ResetAreaForce();

  // With the line at height 5 and the runner straight below at 3.8, d is 1.2 long and the runner
  // is pulled up to 4.1.
  Vector3 hang = closest + d.Normalized() * hangDistance;
  hang.z = 0;
  GetTransform().SetPosition(hang);
}

void LadderControl::ExitLadder() {
  if (!controller) return;
  controller->UpdateState(PlayerState::OnAir);
  controller->SetAnimBool("OnLadder", false);
  // Uses the factor stored at the entry, which is never 0: a 2 is undone by 0.5.
  controller->UpdateSpeedMultiplier(1.0f / appliedMultiplier);
}
