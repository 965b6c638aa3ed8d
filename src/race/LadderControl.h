// The racer-side ladder control: takes the racer onto a ladder it touches from below and lets it
// go on a jump or at the ladder's exit. While on the ladder the racer's own velocity rule
// carries it along the line.
#pragma once

#include "engine/core/Component.h"

class Controller;
class LadderPlatform;

class LadderControl : public engine::Behaviour {
  ENGINE_COMPONENT(LadderControl)
 public:
  // Distance below the ladder line at which the racer hangs; also the least distance at which a
  // racer is taken (units).
  static constexpr float hangDistance = 0.9f;

  Controller* controller = nullptr;
  float appliedMultiplier = 1;  // divided out again at the exit

  void Awake() override;

  // Called in every physics step of contact with the ladder's trigger; may refuse silently.
  void StartLadder(LadderPlatform& ladder);
  void ExitLadder();
};
