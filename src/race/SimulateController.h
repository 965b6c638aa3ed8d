// A holder of the jump-path tool's two start settings on an object of its own; nothing reads
// them, the tool keeps its own.
#pragma once

#include "engine/core/Component.h"
#include "race/SimulationDirection.h"

class SimulateController : public engine::Behaviour {
  ENGINE_COMPONENT(SimulateController)
 public:
  SimulationDirection startDirection = SimulationDirection::right;
  bool updatePlayerPosition = false;
};
