// Marks a trigger volume near a rope's end: a racer on a rope entering or inside it lets go.
#pragma once

#include "engine/core/Component.h"

class RopeExit : public engine::Behaviour {
  ENGINE_COMPONENT(RopeExit)
};
