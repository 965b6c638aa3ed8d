// A vertical pole: a runner entering its trigger is lined up with it, drops down it under an extra
// downward force until it stands on the ground, and runs on in the pole's exit direction.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "race/PlatformBase.h"
#include "race/PoleType.h"

class PolePlatform : public PlatformBase {
  ENGINE_COMPONENT(PolePlatform)
 public:
  PoleType poleType = PoleType::Fire;     // animator integer "PoleType"
  float downGravity = 0;                  // downward force added in every frame of the slide
  engine::Vector3 exitForce;              // impulse given to a runner that jumps off
  float jumpRange = 0.5f;                 // share of the pole's height for the jump-path start
  std::vector<engine::Vector3> jumpPath;  // design-time jump path

  engine::Vector3 GetExitForce() const { return exitForce; }
  float GetPoleSpeedMultiplier() const { return downGravity; }
  // The pole's box collider, found on first use.
  engine::BoxCollider* Coll();
  engine::Vector3 GetBasePosition() const;
  engine::Vector3 GetTopPosition();
  engine::Vector3 GetJumpStartPosition();
  // Design time: the jump-path tool's path of a racer leaving from GetJumpStartPosition.
  void CalculateJumpPath();
  void ResetPath() { jumpPath.clear(); }

 private:
  engine::Handle<engine::BoxCollider> coll_;
};
