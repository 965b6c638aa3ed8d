// A zipline: a straight cable between two marker objects. A runner touching it from below hangs
// under it and is carried towards the finish end by its own velocity rule.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "race/PlatformBase.h"

class Zipline : public PlatformBase {
  ENGINE_COMPONENT(Zipline)
 public:
  // Forward speed the design-time ride-time check assumes (units/s).
  static constexpr float kReferenceSpeed = 9.5f;

  engine::GameObject* startPosition = nullptr;   // the upper or starting end
  engine::GameObject* finishPosition = nullptr;  // the end runners ride towards
  float speedMultiplier = 1;  // factor on the runner's speed multiplier during the ride

  void Start() override;

  // The ladder's closest-point rule on this cable's two ends.
  engine::Vector3 GetClosestPoint(engine::Vector3 p) const;
  // (finish - start) normalised, then z dropped (shorter than 1 on a cable sloped in depth).
  engine::Vector3 GetZiplineDirection() const;
  engine::Vector3 GetStartPosition() const;
  engine::Vector3 GetFinishPosition() const;
  // 1 for a multiplier of 0, which the ride time and the exit would divide by.
  float GetZiplineMultiplier() const;
  // Logs the whole cable's ride time at the reference speed.
  void CalculateFullTime() const;
};
