#include "race/ZiplineControl.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "race/Controller.h"
#include "race/Zipline.h"

using engine::Vector3;

namespace {
constexpr double kClockSlack = 1e-9;  // the end of a ride on a frame boundary counts as reached
}  // namespace

void ZiplineControl::Awake() {
  controller = GetComponent<Controller>();
}

void ZiplineControl::StartZipline(Zipline& zipline) {
  if (!controller) return;
  Controller& c = *controller;
  if (!c.GetInteractionState() || c.GetLastPlatform() == &zipline) return;
  const Vector3 position = GetTransform().Position();
  const Vector3 closest = zipline.GetClosestPoint(position);
  const Vector3 d = position - closest;
  // Above the cable, or too close to hang from it; the contact may take the runner later.
  if (d.y > 0 || d.Magnitude() < kHangDistance) return;
  const float multiplier = zipline.GetZiplineMultiplier();
  const float speed = c.GetMoveSpeed() * multiplier;
  if (speed <= 0) return;  // the ride would never end

  const Vector3 direction = zipline.GetZiplineDirection();
  c.UpdateSpeedMultiplier(multiplier);
  c.UpdateState(PlayerState::OnZipline);
  c.SetMoveDirection(direction);
  c.UpdateRotation(direction.x > 0 ? Vector3::Right() : Vector3::Left());
  c.SetAnimBool("OnZipline", true);
  c.SetLastPlatform(&zipline);
  const float rideTime = (zipline.GetFinishPosition() - closest).Magnitude() / speed;
  appliedMultiplier = multiplier;
  zipline_ = &zipline;
  ride_ = StartRoutine(RideRoutine(engine::Time::NowDouble() + rideTime));
  Vector3 hang = closest + d.Normalized() * kHangDistance;
  hang.z = 0;
  GetTransform().SetPosition(hang);
  c.ResetAnimOffset();
}

bool ZiplineControl::PastFinish() const {
  const Zipline* zipline = zipline_.Get();
  if (!zipline) return false;
  const Vector3 s = zipline->GetStartPosition();
  const Vector3 f = zipline->GetFinishPosition();
  const Vector3 p = GetTransform().Position();
  const Vector3 along{f.x - s.x, f.y - s.y, 0};
  return Vector3::Dot(Vector3{p.x - f.x, p.y - f.y, 0}, along) > 0;
}

engine::Routine ZiplineControl::RideRoutine(double end) {
  // The ride time assumes the zipline's factor alone; a runner sped up by something else would
  // ride on past the end of the cable.
  co_await engine::wait::Until(
      [this, end] { return engine::Time::NowDouble() + kClockSlack >= end || PastFinish(); });
  Leave();
}

void ZiplineControl::Leave() {
  Controller& c = *controller;
  c.UpdateSpeedMultiplier(1.0f / appliedMultiplier);
  c.AddForce(Vector3::Up() * kPushOff, engine::ForceMode::Impulse);
  c.SetMoveDirection(Vector3::Dot(c.GetMoveDirection(), Vector3::Right()) > 0 ? Vector3::Right()
                                                                              : Vector3::Left());
  c.SetAnimBool("OnZipline", false);
  c.UpdateState(PlayerState::OnAir);
  c.UpdatePlayerPosition();
  const Vector3 p = GetTransform().Position();
  GetTransform().SetPosition({p.x, p.y, 0});
  zipline_.Reset();
}

void ZiplineControl::JumpOnZipline() {
  StopRoutine(ride_);
  if (controller) Leave();
}

void ZiplineControl::StopControl() {
  StopRoutine(ride_);
  zipline_.Reset();
}
