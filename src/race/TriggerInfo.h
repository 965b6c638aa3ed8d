// An AI hint zone: a trigger volume on the hint-zone layer placed in front of an obstacle, whose
// flags tell computer-driven runners how to handle it. Runners steered by taps never read it.
#pragma once

#include "engine/core/Component.h"

class TriggerInfo : public engine::Behaviour {
  ENGINE_COMPONENT(TriggerInfo)
 public:
  // Collision layer of every hint zone; the AI ignores trigger volumes on other layers.
  static constexpr int kLayer = 11;

  // --- Settings (level data) ---
  bool isOptional = false;           // the action may be skipped, by chance against the hardness
  bool isBestWay = false;            // the better route, taken by chance against the hardness
  bool isDelayedJump = false;        // jump after a reaction delay
  bool isMinDelayed = false;         // react after a short delay, shorter for harder runners
  bool isClimbingUp = false;         // a wall to climb up
  bool isPerfectClimbingUp = false;  // climb with no delay between the jumps
  bool isDoubleJump = false;         // a double jump is needed
  bool suddenFirstJumpWhenDoubleJump = false;  // with isDoubleJump: the first jump almost at once
  bool isTrap = false;   // acted on only on the first lap, by chance against the hardness
  bool isSwing = false;  // a zone entered again shortly after the last entry is ignored
};
