// Marks a trigger volume near a ladder's finish: a racer on a ladder entering it lets go.
#pragma once

#include "engine/core/Component.h"

class LadderExit : public engine::Behaviour {
  ENGINE_COMPONENT(LadderExit)
};
