// One ranking pass for 30 racers on a side-on level of race size (300 x 40 units in the x-y
// plane with three dozen walls and blocks): the pass warps one agent to each racer in turn and
// waits a frame for each path, so a pass is 30 frames of a scene holding the racers.
#include <benchmark/benchmark.h>

#include <vector>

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

constexpr float kLength = 300.0f;
constexpr float kHeight = 40.0f;
constexpr float kDepth = NavMeshManager::kSurfaceDepth;
constexpr float kWallDepth = 4.0f;
constexpr int kObstacles = 36;
constexpr int kRacers = 30;
constexpr int kMaxFramesPerPass = 200;
const Vector3 kFinish{kLength - 5.0f, 5.0f, kDepth};

// Walls rising from the bottom and hanging from the top by turns, with a floating block between
// each pair, so paths weave up and down the level.
void AddLevel(NavGeometry& g) {
  g.AddRectXY({0, 0}, {kLength, kHeight}, kDepth);
  for (int i = 0; i < kObstacles; ++i) {
    const float x = 12.0f + static_cast<float>(i) * 8.0f;
    const float tall = 14.0f + static_cast<float>((i * 7) % 11);
    switch (i % 3) {
      case 0:
        g.AddBox(Vector3{x, tall * 0.5f, kDepth}, Vector3{1.5f, tall, kWallDepth});
        break;
      case 1:
        g.AddBox(Vector3{x, kHeight - tall * 0.5f, kDepth}, Vector3{1.5f, tall, kWallDepth});
        break;
      default:
        g.AddBox(Vector3{x, 20.0f, kDepth}, Vector3{4.0f, 6.0f, kWallDepth});
        break;
    }
  }
}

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
    AddLevel(surface->geometry);
    surface->Build();
    nav = level->AddComponent<NavMeshManager>();
    nav->agent = scene.CreateGameObject("agent")->AddComponent<NavMeshAgent>();
    for (int i = 0; i < kRacers; ++i) {
      GameObject* go = scene.CreateGameObject("racer");
      go->GetTransform().SetPosition(
          {8.0f + static_cast<float>(i) * 6.6f, i % 2 == 0 ? 3.0f : kHeight - 3.0f, 0});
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
