// A trampoline: a trigger volume that throws a racer along its jump direction.
#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "race/PlatformBase.h"

class Trampoline : public PlatformBase {
  ENGINE_COMPONENT(Trampoline)
 public:
  int jumpPower = 0;              // strength of the throw
  engine::Vector3 jumpDirection;  // not normalised: its length scales the throw too
  // Jump paths drawn by the level designers' jump-path tool; nothing in a race reads them.
  std::vector<std::vector<engine::Vector3>> paths;

  engine::Vector3 GetJumpDirection() const { return jumpDirection * static_cast<float>(jumpPower); }
  // The side the throw goes to; a straight-up throw keeps racers travelling towards +x.
  engine::Vector3 GetMoveDirection() const {
    return jumpDirection.x >= 0 ? engine::Vector3{1, 0, 0} : engine::Vector3{-1, 0, 0};
  }
  // Design time: the jump-path tool's paths from the middle, right and left edge of the top of
  // the trampoline's box, in this order.
  void CalculatePaths();
  void ResetPath() { paths.clear(); }
};
