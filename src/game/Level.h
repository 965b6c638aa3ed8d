// One map of the race: the root component of a level object built from a template.
#pragma once

#include "engine/core/Component.h"

class Level : public engine::Behaviour {
  ENGINE_COMPONENT(Level)
 public:
  bool isGamePlaying = false;  // false until the race starts
};
