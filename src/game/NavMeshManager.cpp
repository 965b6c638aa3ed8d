#include "game/NavMeshManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/RankingManager.h"
#include "race/Controller.h"

RankData::RankData(float d, Controller* racer)
    : playerMotor(racer), distance(d), lapCount(racer ? racer->GetLapCount() : 0) {}

void NavMeshManager::InitNavNesh(std::vector<Controller*> list, engine::Vector3 finish) {
  racers = std::move(list);
  finishPoint = finish;
  for (Controller* racer : racers) ranks.emplace_back(0.0f, racer);
}

void NavMeshManager::UpdateRanks() {
  if (!lastUpdateFinished) {
    if (engine::Time::Now() - passStartTime <= passTimeout) return;
    StopAllRoutines();
    lastUpdateFinished = true;
  }
  StartRoutine(RankingPass());
}

engine::Routine NavMeshManager::RankingPass() {
  lastUpdateFinished = false;
  passStartTime = engine::Time::Now();
  // By index: the list may be replaced while the pass waits for a path.
  for (size_t i = 0; i < racers.size(); ++i) {
    Controller* racer = racers[i];
    if (!racer || !racer->IsPlayerAlive()) continue;
    if (!agent) break;
    const engine::Vector3 at = racer->GetTransform().Position();
    agent->Warp({at.x, at.y, kSurfaceDepth});
    if (!agent->IsOnNavMesh()) break;  // the racers after it keep their last data
    if (!agent->SetDestination(finishPoint)) continue;
    while (agent->PathPending()) co_await engine::wait::NextFrame();
    // Answered without a path: left as it was, like a refused request, so the pass goes on
    // instead of stalling until the time-out at every pass.
    if (!IsPathReady()) continue;
    // A racer eliminated or finished while its path was on the way has been reset (its laps
    // read 0); its last standing is kept.
    if (!racer->IsPlayerAlive()) continue;
    const std::span<const engine::Vector3> corners = agent->Corners();
    const auto entry = std::find_if(ranks.begin(), ranks.end(),
                                    [racer](const RankData& r) { return r.playerMotor == racer; });
    if (entry != ranks.end()) {
      entry->distance = PathLength(corners);
      entry->lapCount = racer->GetLapCount();
    }
    racer->UpdatePlayerPath(std::vector<engine::Vector3>(corners.begin(), corners.end()));
  }

  SortRanks();
  for (size_t p = 0; p < ranks.size(); ++p)
    if (ranks[p].playerMotor) ranks[p].playerMotor->UpdateRank(static_cast<int>(p) + 1);
  if (RankingManager::Instance) RankingManager::Instance->SetRanking();
  lastUpdateFinished = true;
}

float NavMeshManager::PathLength(std::span<const engine::Vector3> corners) {
  return engine::PathLength(corners);
}

bool NavMeshManager::IsPathReady() const {
  return agent && agent->HasPath() && !agent->PathPending();
}

void NavMeshManager::SortRanks() {
  std::stable_sort(ranks.begin(), ranks.end(), [](const RankData& a, const RankData& b) {
    if (a.lapCount != b.lapCount) return a.lapCount > b.lapCount;
    return a.distance < b.distance;
  });
}
