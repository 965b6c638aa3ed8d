// Turns a jump request (a tap, or the AI brain's decision) into the right action for the
// runner's state: a jump from the ground, the one jump in the air, a wall jump back the way it
// came, or the exit from the device it rides.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class AirBootsControl;
class Controller;
class LadderControl;
class PoleControl;
class RopeControl;
class SwingControl;
class ZiplineControl;

class JumpManager : public engine::Behaviour {
  ENGINE_COMPONENT(JumpManager)
 public:
  // A jump that is not from the ground starts its animation halfway through.
  static constexpr float kAirJumpAnimStart = 0.5f;

  Controller* controller = nullptr;
  SwingControl* swingControl = nullptr;
  RopeControl* ropeControl = nullptr;
  PoleControl* poleControl = nullptr;
  LadderControl* ladderControl = nullptr;
  ZiplineControl* ziplineControl = nullptr;
  AirBootsControl* airBootsControl = nullptr;

  void Awake() override;

  // Whether a jump or a device exit was made; a refused jump changes nothing.
  bool Jump();
  void NomalJump(float power);
  void SwingJump(engine::Vector3 force);
  void RopeJump(engine::Vector3 force) { SwingJump(force); }
};
