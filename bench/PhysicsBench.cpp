// Physics layer costs: line casts among 200 boxes, against the same rays cast straight into a
// bare Bullet world, and one physics step of 30 capsule bodies running over boxes or a mesh,
// against the same step on a bare Bullet world. The *Ratio* benches time both in turn in every
// round and print engine / bare for the fastest and the median round.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "BareMirror.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {
using namespace engine;

constexpr int kBoxes = 200;
constexpr int kCastsPerIteration = 1000;  // the character kit's worst case per physics step

struct BoxSpec {
  Vector3 center, size;
};
struct LineSpec {
  Vector3 start, end;
};

// Boxes scattered over a 100 x 20 x 100 m block; the same seed for every benchmark.
std::vector<BoxSpec> MakeBoxes() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-50, 50), y(0, 20), s(0.5f, 4.0f);
  std::vector<BoxSpec> out;
  for (int i = 0; i < kBoxes; ++i)
    out.push_back({{x(rng), y(rng), x(rng)}, {s(rng), s(rng), s(rng)}});
  return out;
}

// Short probes like the kit's: 1 to 5 m lines starting around the boxes.
std::vector<LineSpec> MakeLines() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> x(-50, 50), y(0, 20), d(-1, 1), len(1, 5);
  std::vector<LineSpec> out;
  for (int i = 0; i < kCastsPerIteration; ++i) {
    const Vector3 a{x(rng), y(rng), x(rng)};
    const Vector3 dir = Vector3{d(rng), d(rng), d(rng)}.Normalized();
    out.push_back({a, a + dir * len(rng)});
  }
  return out;
}

void SetPerCast(benchmark::State& state, int hits) {
  state.SetItemsProcessed(state.iterations() * kCastsPerIteration);
  state.counters["per_cast"] =
      benchmark::Counter(kCastsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
  state.counters["hits"] = hits;
}

void BM_LinecastLayer(benchmark::State& state) {
  Scene scene;
  scene.Load();
  for (const BoxSpec& b : MakeBoxes()) {
    GameObject* go = scene.CreateGameObject("Box");
    go->GetTransform().SetPosition(b.center);
    go->AddComponent<BoxCollider>()->SetSize(b.size);
  }
  const auto lines = MakeLines();
  RaycastHit hit;
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const LineSpec& l : lines) hits += Physics::Linecast(l.start, l.end, hit);
    benchmark::DoNotOptimize(hit);
  }
  SetPerCast(state, hits);
}
BENCHMARK(BM_LinecastLayer);

struct BareBoxes {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  BareBoxes() {
    for (const BoxSpec& b : MakeBoxes()) {
      shapes.push_back(std::make_unique<btBoxShape>(
          btVector3(b.size.x * 0.5f, b.size.y * 0.5f, b.size.z * 0.5f)));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shapes.back().get());
      o->getWorldTransform().setOrigin(btVector3(b.center.x, b.center.y, b.center.z));
      world.addCollisionObject(o.get());
      objects.push_back(std::move(o));
    }
    world.updateAabbs();
  }
  ~BareBoxes() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  int Cast(const std::vector<LineSpec>& lines) {
    int hits = 0;
    for (const LineSpec& l : lines) {
      const btVector3 a(l.start.x, l.start.y, l.start.z), b(l.end.x, l.end.y, l.end.z);
      btCollisionWorld::ClosestRayResultCallback cb(a, b);
      world.rayTest(a, b, cb);
      hits += cb.hasHit();
      benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    return hits;
  }
};

void BM_LinecastBareBullet(benchmark::State& state) {
  BareBoxes bare;
  const auto lines = MakeLines();
  int hits = 0;
  for (auto _ : state) hits = bare.Cast(lines);
  SetPerCast(state, hits);
}
BENCHMARK(BM_LinecastBareBullet);

// 1,000 line casts through the engine against bare rayTest, in turn every round. Both worlds
// first run the library's broad-phase upkeep of a few steps, as any world in a game has: a tree
// only ever inserted into traverses about 1.7 times slower than a kept one, which would measure
// the age of the tree rather than the casts.
void BM_LinecastRatioToBareBullet(benchmark::State& state) {
  constexpr int kSettleSteps = 10;
  Scene scene;
  scene.Load();
  for (const BoxSpec& b : MakeBoxes()) {
    GameObject* go = scene.CreateGameObject("Box");
    go->GetTransform().SetPosition(b.center);
    go->AddComponent<BoxCollider>()->SetSize(b.size);
  }
  BareBoxes bare;
  for (int i = 0; i < kSettleSteps; ++i) {
    scene.System<PhysicsWorld>().Simulate(0.02f);
    bare.world.performDiscreteCollisionDetection();
  }
  const auto lines = MakeLines();
  RaycastHit hit;
  bench_bare::Interleaved times;
  int hits = 0, bareHits = 0;
  for (auto _ : state) {
    auto t = bench_bare::Clock::now();
    hits = 0;
    for (const LineSpec& l : lines) hits += Physics::Linecast(l.start, l.end, hit);
    benchmark::DoNotOptimize(hit);
    const double engineTime = bench_bare::Since(t);
    t = bench_bare::Clock::now();
    bareHits = bare.Cast(lines);
    times.Add(engineTime, bench_bare::Since(t));
  }
  state.counters["ratio_min"] = times.MinRatio();
  state.counters["ratio_median"] = times.MedianRatio();
  state.counters["hits"] = hits;
  state.counters["bare_hits"] = bareHits;
}
BENCHMARK(BM_LinecastRatioToBareBullet);

// 30 frictionless, rotation-frozen runner capsules at 6 m/s over a floor, so they keep landing,
// running and dropping. The floor is 2 m boxes with gaps and steps, or one triangle mesh of 1 m
// cells with a gap every 2.2 m.
enum class Floor { Boxes, Mesh };

struct RunnerScene {
  static constexpr int kRunners = 30;
  static constexpr int kFloorBoxes = 150;
  static constexpr float kStep = 0.02f;
  static constexpr int kStepsPerLap = 1000;  // then every runner is put back at the start
  Scene scene;
  std::vector<Rigidbody*> runners;
  int step = 0;

  explicit RunnerScene(Floor floor) {
    scene.Load();
    if (floor == Floor::Boxes) {
      for (int i = 0; i < kFloorBoxes; ++i) {
        GameObject* go = scene.CreateGameObject("Floor");
        go->GetTransform().SetPosition({i * 2.2f, -0.5f + 0.1f * (i % 3), 0});
        go->AddComponent<BoxCollider>()->SetSize({2, 1, 12});
      }
    } else {
      constexpr int kCellsX = 330, kCellsZ = 12;  // 1 m cells
      std::vector<Vector3> verts;
      std::vector<int> tris;
      for (int i = 0; i <= kCellsX; ++i)
        for (int k = 0; k <= kCellsZ; ++k) verts.push_back({i - 1.0f, 0, k - 6.0f});
      auto at = [&](int i, int k) { return i * (kCellsZ + 1) + k; };
      for (int i = 0; i < kCellsX; ++i) {
        if (i % 11 == 10) continue;  // a 1 m gap
        for (int k = 0; k < kCellsZ; ++k)
          tris.insert(tris.end(), {at(i, k), at(i, k + 1), at(i + 1, k + 1), at(i, k),
                                   at(i + 1, k + 1), at(i + 1, k)});
      }
      scene.CreateGameObject("Floor")->AddComponent<MeshCollider>()->SetMesh(verts, tris);
    }
    for (int i = 0; i < kRunners; ++i) {
      GameObject* go = scene.CreateGameObject("Runner");
      auto* c = go->AddComponent<CapsuleCollider>();
      c->SetRadius(0.3f);
      c->SetHeight(1.6f);
      c->SetMaterial(PhysicMaterial::Frictionless());
      auto* rb = go->AddComponent<Rigidbody>();
      rb->SetConstraints(RigidbodyConstraints::FreezeRotation |
                         RigidbodyConstraints::FreezePositionZ);
      runners.push_back(rb);
    }
    Reset();
  }
  PhysicsWorld& World() { return scene.System<PhysicsWorld>(); }
  bool LapOver() { return ++step % kStepsPerLap == 0; }
  void Reset() {
    for (int i = 0; i < kRunners; ++i) {
      runners[i]->SetPosition({0.5f * (i % 10), 1.0f + 2.0f * (i / 10), -5.0f + 0.35f * i});
      runners[i]->SetVelocity({6, 0, 0});
    }
  }
  void Step() {
    for (Rigidbody* rb : runners) {
      const Vector3 v = rb->Velocity();
      rb->SetVelocity({6, v.y, 0});
    }
    World().Simulate(kStep);
  }
};

void StepRunners(benchmark::State& state, Floor floor) {
  RunnerScene s(floor);
  for (auto _ : state) {
    if (s.LapOver()) {
      state.PauseTiming();
      s.Reset();
      state.ResumeTiming();
    }
    s.Step();
  }
  benchmark::DoNotOptimize(s.runners[0]->Position());
}

// The step of the 30 capsules over boxes against the same step on a bare
// btDiscreteDynamicsWorld holding the same bodies in the same poses, in turn every round.
void BM_Step30CapsulesRatioToBareStep(benchmark::State& state) {
  RunnerScene s(Floor::Boxes);
  s.World().SyncTransforms();
  bench_bare::Mirror bare(s.World().BulletWorld());
  bench_bare::Interleaved times;
  for (auto _ : state) {
    if (s.LapOver()) s.Reset();
    s.World().SyncTransforms();  // the velocities set for the step are the engine's input
    bare.Follow(s.World().BulletWorld());
    auto t = bench_bare::Clock::now();
    s.Step();
    const double engineTime = bench_bare::Since(t);
    t = bench_bare::Clock::now();
    bare.Step(RunnerScene::kStep);
    times.Add(engineTime, bench_bare::Since(t));
  }
  state.counters["ratio_min"] = times.MinRatio();
  state.counters["ratio_median"] = times.MedianRatio();
  state.counters["bare_bodies"] = bare.Bodies();
}
BENCHMARK(BM_Step30CapsulesRatioToBareStep);

void BM_Step30Capsules(benchmark::State& state) {
  StepRunners(state, Floor::Boxes);
}
BENCHMARK(BM_Step30Capsules);

void BM_Step30CapsulesOnMesh(benchmark::State& state) {
  StepRunners(state, Floor::Mesh);
}
BENCHMARK(BM_Step30CapsulesOnMesh);

}  // namespace
