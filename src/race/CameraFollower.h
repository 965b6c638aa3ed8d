// The race camera on the scene's main camera: follows the player's runner from the side. The race
// is seen across the runners' X-Y plane from a point set back along -Z, raised above the runner
// and a little ahead in its direction of travel; the camera never turns during a race.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

class Controller;

class CameraFollower : public engine::Behaviour {
  ENGINE_COMPONENT(CameraFollower)
 public:
  // Smoothing times of the follow move (s): the divided base time is held within these.
  static constexpr float kMinSmoothTime = 0.1f;
  static constexpr float kMaxSmoothTime = 0.3f;
  // The start sweep: placed this far behind the follow position, it holds, then comes back in.
  static constexpr float kSweepBack = 30.0f;     // units along -Z
  static constexpr float kSweepHoldTime = 1.0f;  // s
  static constexpr float kSweepInTime = 0.7f;    // s
  // The win shot: set back and raised from the winner, a little along its camera direction.
  static constexpr float kWinBack = 12.0f;
  static constexpr float kWinHeight = 3.0f;
  static constexpr float kWinLookAhead = 1.0f;
  static constexpr float kWinApproachRate = 2.0f;  // share of the gap closed per second, at most 1

  // --- Settings (scene values) ---
  Controller* player = nullptr;      // the runner followed (the player's runner)
  float speed = 0.2f;                // s, base smoothing time before the speed multiplier
  float zDistance = 30.0f;           // units back along -Z; the director sets CameraDistance
  float height = 3.0f;               // units above the runner
  float moveDistance = 4.0f;         // units of look-ahead along the runner's camera direction
  float maxFollowDistance = 40.0f;   // units; farther than this the camera catches up fast
  float snapSpeed = kMinSmoothTime;  // s, smoothing time beyond maxFollowDistance

  // --- State ---
  engine::Vector3 followOffset;      // camera offset from the runner
  engine::Vector3 followVelocity;    // carried by the smoothing between frames
  engine::Vector3 startEulerAngles;  // the camera's rotation at start (degrees)
  bool followPlayer = false;         // follow the runner after each frame

  void Start() override;
  void LateUpdate() override;

  // Takes effect from the next frame.
  void ChangeZDistance(float distance) { zDistance = distance; }
  // Places the camera for a new level, still, at (or with the sweep, behind) its follow position.
  void SetCamera();
  // At the countdown: follows at once, or after the start sweep.
  void AnimateCamera();
  void EnableFollowing() { followPlayer = true; }
  // Leaves the runner and moves in ever more slowly on a close shot of the winner.
  void WinCam(Controller* winner);

  // The follow move's smoothing time with the camera `distance` units from the runner.
  float FollowSmoothTime(float distance) const;
  bool IsSweeping() const { return sweep_.IsActive(); }

 private:
  engine::Vector3 FollowOffset() const;
  engine::Routine MoveToWinPositionRoutine(engine::Vector3 target);

  engine::Sequence sweep_;
};
