/*
 * Moves a runner that has caught a swing's bar, with coroutines that set its pose once per frame.
 * StartSwing copies the exit values, switches the controller to the swing state and starts one of
 * two spins. The timed spin hands over to SwingLoopRoutine when its time is up, while the classic
 * spin circles until it is stopped. Each routine checks isStopped and the bar's handle before it
 * touches the bar, since either can change between frames.
 */
#include "race/SwingControl.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "race/Controller.h"
#include "race/Swing.h"

using engine::Quaternion;
using engine::Time;
using engine::Vector3;

namespace {
constexpr float kRadToDeg = 57.29578f;
}  // namespace

void SwingControl::Awake() {
  controller = GetComponent<Controller>();
}

void SwingControl::StartSwing(Swing& swing) {
  if (!controller) return;
  Controller& c = *controller;
  // Contact repeats in every physics step. SetLastPlatform below records this bar, so later steps
  // on the same bar return here instead of starting a second routine over the first.
  if (!c.GetInteractionState() || c.GetLastPlatform() == &swing) return;
  exitForce = swing.GetExitForce();
  exitGravity = swing.GetExitGravity();
  c.ResetAreaForce();
  c.ResetVelocity();
  c.UpdateState(PlayerState::OnSwing);
  c.SetDoubleJumpState(false);  // the jump in the air is there again after the swing
  c.SetAnimBool("OnSwing", true);
  c.SetLastPlatform(&swing);
  // The routines outlive this call, so they get a handle they can test each frame rather than the
  // reference.
  const engine::Handle<Swing> handle(&swing);
  if (useNewAnimation)
    StartRoutine(SpinRoutine(handle));
  else
    StartRoutine(ClassicSpinRoutine(handle));
}

void SwingControl::FaceBar(Vector3 bar, Vector3 from) {
  // Only the z part of the turn is kept, so the runner tilts within the x-y plane. From 0.3 left
  // of and 0.5 below the bar, up has to lean about 31 degrees towards +x, a z of -31.
  const Quaternion turn = Quaternion::FromToRotation(Vector3::Up(), bar - from);
  GetTransform().SetEulerAngles({0, 0, turn.EulerAngles().z});
}

void SwingControl::PlaceOnSpinCircle(float angle, Swing& swing, float sign) {
  const Vector3 bar = swing.GetTransform().Position();
  const Vector3 p = bar + Quaternion::Euler(0, 0, sign * angle) * swingSpinOffset;
  GetTransform().SetPosition(p);
  FaceBar(bar, p);
}

SwingControl::SpinPlan SwingControl::PlanSpin(float start, SwingStopData stop) {
  // Readings run 0..360, so 320 becomes -40 before its size is taken.
  const float stopAngle = stop.stopAngle > 180 ? stop.stopAngle - 360 : stop.stopAngle;
  engine::Log::Info(engine::ToText(stopAngle));
  const float end = 180 - std::fabs(stopAngle);
  // The spin only runs towards larger angles, so an end behind the start costs most of a turn.
  // With a stop angle of -40 the end is 140: a start of 90 spins 50 degrees, a start of 200 spins
  // 360 - 60 = 300. Over a stop time of 2 s the first needs 25 degrees per second and fits; the
  // second needs 150, so with an extra time of 3 s it gets 5 s, or 60 per second.
  const float spin = start <= end ? end - start : 360 - (start - end);
  // A stop time of 0 is too fast for any spin above 0.
  const bool extended = stop.stopTime > 0 ? spin / stop.stopTime > kMaxSpinSpeed : spin > 0;
  return {spin, extended, extended ? stop.stopTime + stop.extraTime : stop.stopTime};
}

engine::Routine SwingControl::SpinRoutine(engine::Handle<Swing> swing) {
  controller->SetAnimRotation(kSpinModelEuler);
  isStopped = false;
  const Vector3 d = swing->GetTransform().Position() - GetTransform().Position();
  float start = std::atan2(d.x, d.z) * kRadToDeg;
  // atan2 gives -180..180, and PlanSpin compares the start with an end measured from 0 upwards, so
  // -90 becomes 270.
  if (start < 0) start += 360;
  const SpinPlan plan = PlanSpin(start, swing->GetStopData());
  const float spin = plan.spin;
  const bool extended = plan.extended;
  const float stopTime = plan.stopTime;
  float elapsed = 0;
  float angle = start;
  while (true) {
    // This test must stay ahead of the division by stopTime below: a stop time of 0 leaves here on
    // the first pass. After a stop or the loss of the bar, the loop routine started here ends at
    // once on its own condition.
    if (isStopped || !swing || elapsed >= stopTime) {
      StartRoutine(SwingLoopRoutine(swing));
      co_return;
    }
    const float loopTime = extended ? Remap(swing->GetSwingPosition(), -1, 1, 0, 1) : 0.0f;
    controller->SetAnimPlay("Swing Loop", 0, loopTime);
    PlaceOnSpinCircle(angle, *swing, 1);
    angle = start + spinCurve.Evaluate(elapsed / stopTime) * spin;
    elapsed += Time::DeltaTime();
    co_await engine::wait::EndOfFrame();
  }
}

engine::Routine SwingControl::SwingLoopRoutine(engine::Handle<Swing> swing) {
  while (!isStopped && swing) {
    // Maps the pendulum's -1..1 to 0..1. The same t drives the offset and the clip, which keeps
    // body and animation in step; at mid-swing, t = 0.5 adds half of moveOffset.
    const float t = (swing->GetSwingPosition() + 1) * 0.5f;
    GetTransform().SetPosition(swing->GetTransform().Position() + swingLoopOffset + moveOffset * t);
    controller->SetAnimPlay("Swing Loop", 0, t);
    co_await engine::wait::EndOfFrame();
  }
}

engine::Routine SwingControl::ClassicSpinRoutine(engine::Handle<Swing> swing) {
  isStopped = false;
  float angle = kClassicStartAngle;
  float timer = kClassicApproachTime;
  while (timer > 0) {
    if (isStopped || !swing) co_return;
    const Vector3 bar = swing->GetTransform().Position();
    const Vector3 target = bar + Quaternion::Euler(0, 0, angle) * classicSpinOffset;
    // Covers a share of the remaining distance each frame, half of it at 60 frames per second, so
    // the runner closes in on the moving circle point instead of jumping to it.
    GetTransform().SetPosition(
        Vector3::Lerp(GetTransform().Position(), target, Time::DeltaTime() * kClassicApproachRate));
    FaceBar(bar, target);
    timer -= Time::DeltaTime();
    angle += kClassicStep;
    co_await engine::wait::EndOfFrame();
  }
  // The angle carries on from the approach, so the circling has no jump in it. From here the
  // runner sits exactly on the circle, and 5 degrees per frame make a turn in 72 frames.
  while (true) {
    if (isStopped || !swing) co_return;
    const Vector3 bar = swing->GetTransform().Position();
    const Vector3 target = bar + Quaternion::Euler(0, 0, angle) * classicSpinOffset;
    GetTransform().SetPosition(target);
    FaceBar(bar, target);
    angle += kClassicStep;
    co_await engine::wait::EndOfFrame();
  }
}

void SwingControl::ExitSwing() {
  // Stopped first, so that no routine can put the runner back at the bar after the pose is reset.
  StopAllRoutines();
  const Vector3 p = GetTransform().Position();
  GetTransform().SetPosition({p.x, p.y, 0});
  GetTransform().SetRotation(Quaternion::Identity());
  if (!controller) return;
  controller->SetAnimBool("OnSwing", false);
  controller->UpdateState(PlayerState::OnAir);
  controller->DisableMoveForce(exitGravity);
}

void SwingControl::StopControl() {
  // Unlike ExitSwing, this leaves the position, the animation flag and the player state as they
  // are. Both spin routines clear the flag again when they start.
  isStopped = true;
  StopAllRoutines();
  GetTransform().SetEulerAngles({0, 0, 0});
}
