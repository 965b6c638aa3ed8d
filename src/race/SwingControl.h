// The racer-side control of a swing: attaches the runner to a bar it touches, moves it with the
// bar frame by frame, and lets it go when it jumps. Timed spin (useNewAnimation): the runner spins
// round the bar so that the spin ends as the pendulum reaches the extreme on the exit side, then
// hangs with the hanging animation scrubbed to the pendulum. Classic spin: it circles the bar by a
// fixed step per frame until it jumps.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector.h"
#include "race/IDeviceControl.h"
#include "race/SwingStopData.h"

class Controller;
class Swing;

class SwingControl : public engine::Behaviour, public IDeviceControl {
  ENGINE_COMPONENT(SwingControl)
 public:
  // A spin faster than this (degrees per second) waits one more full swing of the pendulum.
  static constexpr float kMaxSpinSpeed = 85;
  // Classic spin: start angle, step per drawn frame, and the approach before circling.
  static constexpr float kClassicStartAngle = 10;
  static constexpr float kClassicStep = 5;
  static constexpr float kClassicApproachTime = 0.75f;
  static constexpr float kClassicApproachRate = 30;
  static constexpr engine::Vector3 kSpinModelEuler{-22, 90, 0};
  static constexpr engine::Vector3 classicSpinOffset{-0.3f, -0.5f, 0};

  Controller* controller = nullptr;
  // Runner position relative to the bar while hanging, at hanging-animation time 0.
  engine::Vector3 swingLoopOffset{-0.16f, -1.73f, 0};
  engine::Vector3 swingSpinOffset{-0.3f, -0.5f, 0};  // radius of the timed spin at angle 0
  engine::Vector3 exitForce;                         // copied from the swing at entry
  float exitGravity = 0;                             // copied from the swing at entry
  bool useNewAnimation = false;
  bool isStopped = false;
  engine::Vector3 moveOffset{0.2f, -0.3f, 0};  // added in proportion to the hanging time
  // Share of the spin angle covered over the share of the stop time elapsed (both 0..1).
  engine::Curve spinCurve;

  void Awake() override;

  // Entry from the contact routing, in every physics step of contact; may refuse silently.
  void StartSwing(Swing& swing);
  // Lets go into free flight; the jump handling then throws the runner with GetExitForce.
  void ExitSwing();
  engine::Vector3 GetExitForce() const { return exitForce; }
  void StopControl() override;

  // The timed spin's course: from the heading `start` towards increasing angles, ending at the
  // side of the stop angle; a spin too fast for the stop time waits one more full swing.
  struct SpinPlan {
    float spin;      // degrees
    bool extended;   // the stop time grew by the pendulum's full swing
    float stopTime;  // seconds
  };
  static SpinPlan PlanSpin(float start, SwingStopData stop);

  static float Remap(float value, float from1, float from2, float to1, float to2) {
    return (value - from1) / (from2 - from1) * (to2 - to1) + to1;
  }

 private:
  engine::Routine SpinRoutine(engine::Handle<Swing> swing);
  engine::Routine SwingLoopRoutine(engine::Handle<Swing> swing);
  engine::Routine ClassicSpinRoutine(engine::Handle<Swing> swing);
  void PlaceOnSpinCircle(float angle, Swing& swing, float sign);
  // Turns the runner so that its up axis points from `from` at the bar.
  void FaceBar(engine::Vector3 bar, engine::Vector3 from);
};
