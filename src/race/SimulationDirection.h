// Which way the jump-path tool's jump, double-jump and climb simulations set off.
#pragma once

enum class SimulationDirection {
  right = 0,  // towards +x
  left = 1,   // towards -x
};
