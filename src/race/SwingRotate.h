// The pivot of a swing: turns back and forth about its own z axis between two extreme angles for
// as long as the level exists, one half swing after another, and predicts how long it needs to
// reach the extreme on which a rider is let go.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector.h"
#include "race/SwingStopData.h"

class Swing;

class SwingRotate : public engine::Behaviour {
  ENGINE_COMPONENT(SwingRotate)
 public:
  // A simulated motion that has not reached its target by then never will (bad settings).
  static constexpr float kMaxSimulatedTime = 60;
  // Radius of the jump-path tool's start point round the bar, at angle 0.
  static constexpr engine::Vector3 kJumpStartOffset{-0.3f, -0.5f, 0};

  // --- Settings (degrees; only z of the two extremes is used) ---
  engine::Vector3 startEular;   // positive extreme: direction +1 runs towards it
  engine::Vector3 finishEular;  // negative extreme: direction -1 runs towards it
  float speed = 0;              // degrees per second at a curve value of 1
  // Speed factor over the normalised angle divided by startEular.z (1 at the positive extreme).
  engine::Curve speedCurve;
  int startDirection = 1;  // +1 or -1, the current half swing's direction
  float jumpRange = 0;     // share of half a turn for the jump-path start point

  // --- State ---
  float targetAngle = 0;    // the extreme the current half swing runs towards
  float fullSwingTime = 0;  // one whole back-and-forth swing, simulated at start
  float currentSpeed = 0;   // the last speed computed
  bool isPaused = false;
  std::vector<engine::Vector3> jumpPath;  // design-time jump path

  void Start() override;
  void OnApplicationPause(bool paused) override { isPaused = paused; }

  // The first bar among the pivot's children, found on first use.
  Swing* SwingPart();
  void SetSwingPart(Swing* part);

  // The current angle over the extreme it is measured against: -1..1 on a symmetric swing.
  float GetSwingPosition() const;
  int SwingDirection() const { return startDirection; }
  SwingStopData CalculateStopTime();
  engine::Vector3 GetJumpStartPosition();
  // Design time: the jump-path tool's path of a racer jumping off the bar from
  // GetJumpStartPosition.
  void CalculateJumpPath();
  void ResetPath() { jumpPath.clear(); }

  // The speed curve at `z` (normalised degrees) times speed; kept in currentSpeed.
  float GetSpeedAtAngle(float z);
  // Seconds the motion needs from angle z towards extreme t in direction d, counting the step
  // taken from the first angle past t; 0 when z has already passed it.
  float SimulateTimeToAngle(float z, float t, int d);

  // Engine z readings are 0..360; above 180 means negative.
  static float NormalizeAngle(float z) { return z > 180 ? z - 360 : z; }
  static bool HasPassed(float z, float t, int d) { return (NormalizeAngle(z) - t) * d > 0; }
  // Extremes in the right order, a direction of +1 or -1 and a positive speed.
  bool SettingsUsable() const;
  float CurrentAngle() const;

 private:
  engine::Routine SwingRoutine();
  float CalculateFullSwingTime();
  // A frame's move turns about z alone; the snap onto an extreme sets the whole pose to (0, 0, z).
  void SetAngle(float z);
  void SnapToAngle(float z);

  engine::Handle<Swing> swingPart_;
  bool moving_ = false;
};
