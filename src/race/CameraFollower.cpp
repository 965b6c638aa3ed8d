/*
 * Moves the race camera through placement, start sweep, following and win shot. SetCamera places
 * it for a level, AnimateCamera then starts the following at once or after a sweep, and WinCam
 * hands it to a routine that closes in on the winner. The sweep and the win shot switch
 * followPlayer off, because LateUpdate would otherwise move the same transform.
 */
#include "race/CameraFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "race/Controller.h"
#include "race/FirebaseController.h"

using engine::Vector3;

void CameraFollower::Start() {
  followPlayer = false;
  // SetCamera restores this rotation, so Start has to run before it.
  startEulerAngles = GetTransform().EulerAngles();
}

Vector3 CameraFollower::FollowOffset() const {
  return Vector3{0, 0, -zDistance} + Vector3{0, height, 0};
}

float CameraFollower::FollowSmoothTime(float distance) const {
  // The distance is measured to the runner and includes the set-back: 30 back and 3 up is about
  // 30.1, but a zDistance of 40 would always take this branch.
  if (distance >= maxFollowDistance) return snapSpeed;
  const float multiplier = player ? player->GetSpeedMultiplier() : 1.0f;
  // A runner held still by a multiplier of 0 (or a reversed one) gets the quickest follow
  // rather than a division by zero.
  if (!(multiplier > 0)) return kMinSmoothTime;
  // With a base of 0.2, a multiplier of 1 gives 0.2 s, 2 gives 0.1 s, and 0.5 gives 0.4, held to
  // 0.3 s.
  return std::clamp(speed / multiplier, kMinSmoothTime, kMaxSmoothTime);
}

void CameraFollower::LateUpdate() {
  if (!followPlayer || !player) return;
  engine::Transform& cam = GetTransform();
  const Vector3 runner = player->GetTransform().Position();
  const float distance = Vector3::Distance(cam.Position(), runner);
  followOffset = FollowOffset();
  Vector3 target = runner + followOffset;
  // Air boots fly up and down the screen; looking ahead there would swing the camera about.
  if (player->GetState() != PlayerState::OnAirBoots)
    target += player->GetCamDirection() * moveDistance;
  cam.SetPosition(Vector3::SmoothDamp(cam.Position(), target, followVelocity,
                                      FollowSmoothTime(distance), engine::Time::DeltaTime()));
}

void CameraFollower::SetCamera() {
  followPlayer = false;
  StopAllRoutines();  // ends a running win shot
  // A sweep still running from the last race must not switch following on later.
  if (sweep_.IsActive()) sweep_.Kill();
  followOffset = FollowOffset();
  engine::Transform& cam = GetTransform();
  cam.SetRotation(engine::Quaternion::Euler(startEulerAngles));
  if (!player) return;
  const Vector3 target =
      player->GetTransform().Position() + followOffset + player->GetCamDirection() * moveDistance;
  // With the sweep on, the camera waits 30 units farther back, the same distance AnimateCamera
  // later moves it forward.
  cam.SetPosition(FirebaseController::CameraTween ? target - Vector3{0, 0, kSweepBack} : target);
}

void CameraFollower::AnimateCamera() {
  if (!FirebaseController::CameraTween) {
    followPlayer = true;
    return;
  }
  followPlayer = false;
  if (sweep_.IsActive()) sweep_.Kill();
  engine::Transform& cam = GetTransform();
  // The sweep is relative to the current position, so SetCamera must have set the camera back
  // first, with the same CameraTween value.
  const Vector3 p = cam.Position();
  engine::Handle<CameraFollower> self(this);
  sweep_ = engine::Tween::CreateSequence();
  // Moving to its own position serves as the one-second hold; following starts after 1.7 s in all.
  sweep_.Append(engine::Tween::Move(cam, p, kSweepHoldTime))
      .Append(engine::Tween::Move(cam, p + Vector3{0, 0, kSweepBack}, kSweepInTime))
      .AppendCallback([self] {
        if (self) self->EnableFollowing();
      });
  sweep_.SetLink(&GetGameObject());
}

void CameraFollower::WinCam(Controller* winner) {
  if (!winner) return;
  if (sweep_.IsActive()) sweep_.Kill();  // its end would switch following back on
  followOffset = Vector3{0, 0, -kWinBack} + Vector3{0, kWinHeight, 0};
  // The target is computed once, so the shot does not track a winner who keeps moving.
  const Vector3 target =
      winner->GetTransform().Position() + followOffset + winner->GetCamDirection() * kWinLookAhead;
  StartRoutine(MoveToWinPositionRoutine(target));
  followPlayer = false;
}

engine::Routine CameraFollower::MoveToWinPositionRoutine(Vector3 target) {
  // Has no end of its own; StopAllRoutines in SetCamera stops it.
  for (;;) {
    engine::Transform& cam = GetTransform();
    // A 0.02 s frame closes 4% of the remaining gap; the cap at 1 keeps a frame longer than half a
    // second from overshooting.
    const float t = std::min(1.0f, kWinApproachRate * engine::Time::DeltaTime());
    cam.SetPosition(Vector3::Lerp(cam.Position(), target, t));
    co_await engine::wait::EndOfFrame();
  }
}
