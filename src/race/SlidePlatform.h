// A slide: racers landing on it slide along its exit direction with a speed factor.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "race/PlatformBase.h"

class SlidePlatform : public PlatformBase {
  ENGINE_COMPONENT(SlidePlatform)
 public:
  // The start ray looks for the slide's top from this high over the stretch point, this far down.
  static constexpr float kStartRayHeight = 1;
  static constexpr float kStartRayReach = 3;

  float slideSpeedPower = 0;      // factor on the racer's speed multiplier while sliding
  bool useDistancePower = false;  // scale the factor by how far from the finish the racer landed
  float distancePower = 1;        // extra factor used with useDistancePower
  engine::GameObject* distanceStartTransform = nullptr;   // start of the measured stretch
  engine::GameObject* distanceFinishTransform = nullptr;  // finish of the measured stretch
  // Design-time data of the jump-path tool; nothing in a race reads them.
  float enterRange =
      0.5f;  // share of the stretch, from its start, where the simulated slide starts
  std::vector<engine::Vector3> jumpPath;
  bool simulationEnabled = false;

  void Start() override;
  // The full power at the start of the measured stretch (or farther back), none at its finish.
  float GetSlidePower(engine::Vector3 position) const;
  // Design time: the point on the slide at enterRange of the measured stretch (sets
  // simulationEnabled); (0, 0, 0) without both stretch ends or with no slide below that point.
  engine::Vector3 GetJumpStartPosition();
  // Design time: the jump-path tool's slide from GetJumpStartPosition; with no start point it
  // warns and leaves the path empty.
  void CalculateJumpPath();
  void ResetPath() { jumpPath.clear(); }
};
