// Ranking by path distance: one path agent on the level measures, racer after racer, how far
// each still has to run to the finish; the racers are then ranked by laps completed and that
// distance, told their rank, and handed the corners of their own path to follow.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace engine {
class NavMeshAgent;
}
class Controller;

// One racer's standing at its last measurement.
struct RankData {
  Controller* playerMotor = nullptr;
  float distance = 0;  // remaining path length (units); 0 until measured
  int lapCount = 0;    // laps completed when measured

  // Reads the racer's laps completed.
  RankData(float distance, Controller* racer);
};

class NavMeshManager : public engine::Behaviour {
  ENGINE_COMPONENT(NavMeshManager)
 public:
  // A pass running longer than this is cut off and replaced, which bounds how stale the
  // ranking can get when a path never arrives (s, game time).
  static constexpr float kPassTimeout = 0.4f;
  // The race runs in the x-y plane; the surface is measured at this depth.
  static constexpr float kSurfaceDepth = 1.0f;

  // --- Settings (scene data) ---
  engine::NavMeshAgent* agent = nullptr;  // warped to each racer in turn

  // --- State ---
  std::vector<RankData> ranks;  // one per racer, in the last sorted order
  bool lastUpdateFinished = true;
  float passTimeout = kPassTimeout;
  float passStartTime = 0;
  std::vector<Controller*> racers;
  engine::Vector3 finishPoint;

  void InitNavNesh(std::vector<Controller*> racers, engine::Vector3 finishPoint);
  // Called every frame while the race runs: starts a pass unless one is running, and replaces
  // one that ran past the time-out.
  void UpdateRanks();
  engine::Routine RankingPass();
  // Sum of the straight distances between consecutive corners; 0 for fewer than two.
  static float PathLength(std::span<const engine::Vector3> corners);
  // The agent holds a path and none is pending.
  bool IsPathReady() const;

 private:
  // Stable sort: more laps first, then the shorter remaining path.
  void SortRanks();
};
