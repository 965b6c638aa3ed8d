// Path queries on a side-on level of race size: 300 x 40 units in the x-y plane with three
// dozen walls and blocks, 30 racers spread along it, every path to the finish at the far end.
#include <benchmark/benchmark.h>

#include <vector>

#include "RaceSizeLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"

namespace {

using namespace engine;

using bench_level::kFinish;
using bench_level::kRacers;

NavGeometry Level() {
  NavGeometry g;
  bench_level::AddLevel(g);
  return g;
}

// Racers spread over the first two thirds of the level, clear of the obstacles' columns.
std::vector<Vector3> Racers() {
  std::vector<Vector3> out;
  for (int i = 0; i < kRacers; ++i) out.push_back(bench_level::RacerSpot(i, bench_level::kDepth));
  return out;
}

const NavMesh& SharedMesh() {
  static const NavMesh mesh = [] {
    NavMesh m;
    m.Build(Level(), NavBuildSettings{}, NavFrame::XY());
    return m;
  }();
  return mesh;
}

// Argument: cell size in hundredths of a unit.
void BM_NavBuildLevel(benchmark::State& state) {
  const NavGeometry level = Level();
  NavBuildSettings settings;
  settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
  for (auto _ : state) {
    NavMesh mesh;
    benchmark::DoNotOptimize(mesh.Build(level, settings, NavFrame::XY()));
  }
}
BENCHMARK(BM_NavBuildLevel)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// One pass of direct queries, one per racer (items = path queries).
void BM_NavDirectQueries30Racers(benchmark::State& state) {
  const NavMesh& mesh = SharedMesh();
  const std::vector<Vector3> racers = Racers();
  Vector3 corners[NavPath::kMaxCorners];
  int found = 0;
  for (auto _ : state) {
    for (Vector3 r : racers) {
      const NavPathResult res = mesh.FindPath(r, kFinish, corners);
      found += res.status == NavPathStatus::Complete;
      benchmark::DoNotOptimize(res.length);
    }
  }
  if (found != static_cast<int>(state.iterations()) * kRacers)
    state.SkipWithError("a racer found no complete path");
  state.SetItemsProcessed(state.iterations() * kRacers);
}
BENCHMARK(BM_NavDirectQueries30Racers)->Unit(benchmark::kMicrosecond);

// The agent road: 30 agents warped to the racers and asking for the finish, answered by one
// frame of the scene (items = path queries, frame overhead included).
void BM_NavAgentRequests30Racers(benchmark::State& state) {
  Scene scene;
  GameObject* level = scene.CreateGameObject("level");
  auto* surface = level->AddComponent<NavMeshSurface>();
  surface->frame = NavFrame::XY();
  surface->geometry = Level();
  surface->Build();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < kRacers; ++i)
    agents.push_back(scene.CreateGameObject("agent")->AddComponent<NavMeshAgent>());
  scene.Step();
  const std::vector<Vector3> racers = Racers();
  for (auto _ : state) {
    for (int i = 0; i < kRacers; ++i) {
      agents[i]->Warp(racers[i]);
      agents[i]->SetDestination(kFinish);
    }
    scene.Step();
  }
  for (NavMeshAgent* a : agents)
    if (a->PathStatus() != NavPathStatus::Complete) state.SkipWithError("an agent got no path");
  state.SetItemsProcessed(state.iterations() * kRacers);
}
BENCHMARK(BM_NavAgentRequests30Racers)->Unit(benchmark::kMicrosecond);

}  // namespace
