// One ranking pass for 30 racers on a side-on level of race size (300 x 40 units in the x-y
// plane with three dozen walls and blocks): the pass warps one agent to each racer in turn and
// waits a frame for each path, so a pass is 30 frames of a scene holding the racers.
#include <benchmark/benchmark.h>

#include <vector>

#include "RaceSizeLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/NavMeshManager.h"
#include "race/Controller.h"

namespace {

using namespace engine;

using bench_level::kFinish;
using bench_level::kRacers;
constexpr int kMaxFramesPerPass = 200;
static_assert(bench_level::kDepth == NavMeshManager::kSurfaceDepth);

// Items = path queries (one per racer per pass).
void BM_RankingPass30Racers(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  Scene scene;
  NavMeshManager* nav = nullptr;
  std::vector<Controller*> racers;
  {
    Scene::BuildScope build(scene);
    GameObject* level = scene.CreateGameObject("level");
    auto* surface = level->AddComponent<NavMeshSurface>();
    surface->frame = NavFrame::XY();
    bench_level::AddLevel(surface->geometry);
    surface->Build();
    nav = level->AddComponent<NavMeshManager>();
    nav->agent = scene.CreateGameObject("agent")->AddComponent<NavMeshAgent>();
    for (int i = 0; i < kRacers; ++i) {
      GameObject* go = scene.CreateGameObject("racer");
      go->GetTransform().SetPosition(bench_level::RacerSpot(i, 0));
      go->AddComponent<Rigidbody>()->SetIsKinematic(true);
      go->AddComponent<CapsuleCollider>();
      racers.push_back(go->AddComponent<Controller>());
    }
  }
  scene.Step();
  for (Controller* c : racers) c->isGamePlaying = true;
  nav->InitNavNesh(racers, kFinish);

  int frames = 0;
  for (auto _ : state) {
    nav->UpdateRanks();
    int f = 0;
    while (!nav->lastUpdateFinished && f < kMaxFramesPerPass) {
      scene.Step();
      ++f;
    }
    frames = f;
  }
  for (Controller* c : racers)
    if (c->path.empty()) state.SkipWithError("a racer got no path");
  state.counters["frames_per_pass"] = static_cast<double>(frames);
  state.SetItemsProcessed(state.iterations() * kRacers);
  Log::SetEchoToStderr(true);
}
BENCHMARK(BM_RankingPass30Racers)->Unit(benchmark::kMillisecond);

}  // namespace
