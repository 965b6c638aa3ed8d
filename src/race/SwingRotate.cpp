/*
 * Drives the pendulum and forecasts its motion. Start checks the settings, simulates one full
 * swing and launches SwingRoutine, which turns the pivot once per frame; at an extreme it flips
 * direction and target and starts a successor for the next half swing. CalculateStopTime does not
 * solve for the arrival but replays the motion step by step in SimulateTimeToAngle. Both paths
 * take their speed from GetSpeedAtAngle and test for the extreme before they step, so a change to
 * the stepping of one has to be made in the other.
 */
#include "race/SwingRotate.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "race/PhysicsSimulation.h"
#include "race/Swing.h"

using engine::Log;
using engine::Time;
using engine::ToText;
using engine::Vector3;

bool SwingRotate::SettingsUsable() const {
  return startEular.z > finishEular.z && (startDirection == 1 || startDirection == -1) && speed > 0;
}

void SwingRotate::Start() {
  SwingPart();
  if (!SettingsUsable()) {
    // The half swings and the simulations would never reach their targets.
    Log::Error("swing '" + GetGameObject().Name() + "' cannot move: extremes " +
               ToText(startEular.z) + " and " + ToText(finishEular.z) + ", direction " +
               ToText(startDirection) + ", speed " + ToText(speed) +
               " (the first extreme must be the larger, the direction 1 or -1, the speed above "
               "0); it stays still");
    // moving_ stays false here, which makes CalculateStopTime answer with times of 0 instead of
    // simulating.
    return;
  }
  targetAngle = startDirection == 1 ? startEular.z : finishEular.z;
  // Needs targetAngle, which decides the order of the two simulated halves.
  fullSwingTime = CalculateFullSwingTime();
  moving_ = true;
  StartRoutine(SwingRoutine());
}

Swing* SwingRotate::SwingPart() {
  if (!swingPart_) swingPart_ = GetComponentInChildren<Swing>(true);
  return swingPart_.Get();
}

void SwingRotate::SetSwingPart(Swing* part) {
  swingPart_ = part;
}

float SwingRotate::CurrentAngle() const {
  return NormalizeAngle(GetTransform().EulerAngles().z);
}

void SwingRotate::SetAngle(float z) {
  const Vector3 e = GetTransform().EulerAngles();
  GetTransform().SetEulerAngles({e.x, e.y, z});
}

void SwingRotate::SnapToAngle(float z) {
  GetTransform().SetEulerAngles({0, 0, z});
}

float SwingRotate::GetSwingPosition() const {
  // With extremes 40 and -40 the divisor is 40, so -20 degrees reads -0.5. With 40 and -20 the
  // negative extreme itself reads only -0.5.
  const float divisor = finishEular.z > 0 ? finishEular.z : startEular.z;
  if (divisor == 0) return 0;
  return CurrentAngle() / divisor;
}

float SwingRotate::GetSpeedAtAngle(float z) {
  const float at = startEular.z == 0 ? 0.0f : NormalizeAngle(z) / startEular.z;
  // The simulations write currentSpeed too, so after a forecast it holds the last simulated speed
  // until the next moving frame.
  currentSpeed = speedCurve.Evaluate(at) * speed;
  return currentSpeed;
}

float SwingRotate::SimulateTimeToAngle(float z, float t, int d) {
  if (HasPassed(z, t, d)) return 0;
  // One frame's length stands for all simulated steps, so the result is a forecast for a steady
  // frame rate.
  float dt = Time::DeltaTime();
  if (dt <= 0) {
    // A paused or zero-length frame would never advance the count.
    dt = Time::FixedDeltaTime();
    Log::Warning("swing '" + GetGameObject().Name() + "' simulates with the fixed step " +
                 ToText(dt) + " s: the frame time is 0");
  }
  float time = 0;
  while (true) {
    const float s = GetSpeedAtAngle(z);
    const float before = z;
    z += static_cast<float>(d) * s * dt;
    time += dt;
    // Tests the angle before the step, as SwingRoutine does, so the step after the crossing counts
    // as well. From 39 towards 40 at 100 degrees per second and 0.02 s, the angle goes 41, then
    // 43, and the result is 0.04 s.
    if (HasPassed(before, t, d)) return time;
    // A curve value of 0 would hold z in place for good; the cap ends the loop.
    if (time >= kMaxSimulatedTime) {
      Log::Warning("swing '" + GetGameObject().Name() + "' does not reach " + ToText(t) +
                   " degrees within " + ToText(kMaxSimulatedTime) +
                   " s (check its speed curve); using " + ToText(time) + " s");
      return time;
    }
  }
}

float SwingRotate::CalculateFullSwingTime() {
  // The sum does not depend on the order; the current half swing's target goes first.
  if (targetAngle == startEular.z) {
    const float up = SimulateTimeToAngle(finishEular.z, startEular.z, 1);
    return up + SimulateTimeToAngle(startEular.z, finishEular.z, -1);
  }
  const float down = SimulateTimeToAngle(startEular.z, finishEular.z, -1);
  return down + SimulateTimeToAngle(finishEular.z, startEular.z, 1);
}

SwingStopData SwingRotate::CalculateStopTime() {
  // A rider leaving towards +x is let go on the negative extreme, one leaving towards -x on the
  // positive one.
  Swing* part = SwingPart();
  const float exitX = part ? part->exitDirection.x : 0.0f;
  float stopAngle;
  if (exitX > 0)
    stopAngle = startEular.z < 0 ? startEular.z : finishEular.z;
  else
    stopAngle = startEular.z > 0 ? startEular.z : finishEular.z;
  // With both times 0, PlanSpin also yields a stop time of 0 and the runner hangs without a spin.
  if (!moving_) return SwingStopData(stopAngle, 0, 0);

  float z = CurrentAngle();
  int d = startDirection;
  float time = 0;
  // The pivot is heading for the other extreme, so the rest of this half swing comes first, then a
  // whole one back from the exact extreme, as after the snap. Heading for 40 with a stop at -40,
  // the time is that to 40 plus that from 40 to -40. Both values are copies of the extremes, so
  // comparing them exactly works.
  if (stopAngle != targetAngle) {
    time += SimulateTimeToAngle(z, targetAngle, d);
    z = targetAngle;
    d = -d;
  }
  time += SimulateTimeToAngle(z, stopAngle, d);
  return SwingStopData(stopAngle, time, fullSwingTime);
}

Vector3 SwingRotate::GetJumpStartPosition() {
  Swing* part = SwingPart();
  const Vector3 bar = part ? part->GetTransform().Position() : GetTransform().Position();
  // A jumpRange of 0.5 turns the offset by 90 degrees, from (-0.3, -0.5) to (0.5, -0.3).
  return bar + engine::Quaternion::Euler(0, 0, jumpRange * 180) * kJumpStartOffset;
}

engine::Routine SwingRotate::SwingRoutine() {
  bool passed = HasPassed(CurrentAngle(), targetAngle, startDirection);
  while (true) {
    if (passed) {
      // Rests a frame beyond the extreme, then snaps onto it and turns.
      co_await engine::wait::EndOfFrame();
      if (isPaused) co_await engine::wait::Until([this] { return !isPaused; });
      // The snap drops the overshoot, so it cannot add up over many swings. Direction and target
      // must both be flipped before the successor starts, because it reads them.
      SnapToAngle(targetAngle);
      startDirection = -startDirection;
      targetAngle = targetAngle == finishEular.z ? startEular.z : finishEular.z;
      StartRoutine(SwingRoutine());
      co_return;
    }
    const float s = GetSpeedAtAngle(CurrentAngle());
    // Read before the move, so the frame that crosses the extreme is followed by one more move
    // before the turn.
    passed = HasPassed(CurrentAngle(), targetAngle, startDirection);
    SetAngle(CurrentAngle() + static_cast<float>(startDirection) * s * Time::DeltaTime());
    co_await engine::wait::EndOfFrame();
    if (isPaused) co_await engine::wait::Until([this] { return !isPaused; });
  }
}

void SwingRotate::CalculateJumpPath() {
  PhysicsSimulation* tool = PhysicsSimulation::Instance();
  Swing* bar = SwingPart();
  if (!tool || !bar) {
    Log::Warning("swing '" + GetGameObject().Name() +
                 "': " + (tool ? "no bar" : "no jump-path tool in the scene"));
    // The earlier jumpPath is kept when the tool or the bar is absent.
    return;
  }
  jumpPath = tool->SwingSimulation(GetJumpStartPosition(), *bar);
  tool->ResetPlayer();
}
