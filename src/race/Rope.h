// One part of a rope (and, on the rope's template child, the settings every part receives). A
// racer entering a part's trigger is handed the part of the chain nearest to it.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "race/PlatformBase.h"

class Controller;
class RopeSpawn;

class Rope : public PlatformBase {
  ENGINE_COMPONENT(Rope)
 public:
  // An arrival does not push a part already moving faster than this (units/s).
  static constexpr float kMaxPushSpeed = 1.5f;
  static constexpr float kPushFactor = 500;

  engine::Vector3 exitForce;              // impulse given to a racer that leaves the rope
  float ropeMultiplier = 1;               // climbing speed factor
  float jumpRange = 0.5f;                 // share along the rope for the jump-path start
  std::vector<engine::Vector3> jumpPath;  // design-time jump path
  engine::Handle<Rope> parentRope;        // on a part: the template, the whole rope's platform

  void Awake() override;

  RopeSpawn* RopeManager();
  engine::Rigidbody* PartBody() const { return partBody_.Get(); }
  // The part of this rope nearest to the racer; none when the rope has no parts.
  virtual Rope* GetClosestRope(const Controller& racer);
  void AddForce(engine::Vector3 f);
  engine::Vector3 GetExitForce() const { return exitForce; }
  void SetExitForce(engine::Vector3 f) { exitForce = f; }
  float GetRopeSpeedMultiplier() const { return ropeMultiplier; }
  Rope* GetParentRope() const { return parentRope.Get(); }
  void SetParentRope(Rope* r) { parentRope = r; }
  engine::Vector3 GetJumpStartPosition();
  // Design time: the jump-path tool's path of a racer leaving from GetJumpStartPosition.
  void CalculateJumpPath();
  void ResetPath() { jumpPath.clear(); }

 private:
  engine::Handle<RopeSpawn> manager_;
  engine::Handle<engine::Rigidbody> partBody_;
};
