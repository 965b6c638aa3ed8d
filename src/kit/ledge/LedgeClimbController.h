// The kit's ledge climbing component. For now it holds only what the player controller reads:
// whether the character may grab back onto walls and accept jump presses.
#pragma once

#include "engine/core/Component.h"

class LedgeClimbController : public engine::Behaviour {
  ENGINE_COMPONENT(LedgeClimbController)
 public:
  // False while a ledge grabbed by touch holds the character.
  bool canGrabBackOn = true;
};
