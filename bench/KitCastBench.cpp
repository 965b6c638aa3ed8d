// The character kit's probes: 1,000 short line casts per physics step round a layer-2 character
// capsule on a course area, half of them starting inside the capsule, masks -1 and -21, through
// the engine, against the same casts on bare Bullet (rayTest, closest hit). ratio = engine time /
// Bullet time per cast; the goal is 1.3 or less.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "BareMirror.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DebugDraw.h"
#include "kit/common/KitConventions.h"
#include "kit/common/KitProbes.h"
#include "kit/course/Course.h"
#include "kit/course/Fixtures.h"
#include "kit/ledge/LedgeClimbController.h"
#include "kit/movement/PlayerController.h"

namespace {

using engine::Vector3;
namespace fixtures = content::KitFixtures;

constexpr int kCastsPerStep = 1000;
constexpr float kRadius = 0.5f;  // the character capsule
constexpr float kHeight = 2.0f;

struct Piece {
  Vector3 center, size;
  int layer;
  bool trigger;
};
// Around the capsule at the origin, on top of the flat area's floor: a wall ahead, a ledge to
// the right, water to the left, a step behind.
const std::vector<Piece>& Pieces() {
  static const std::vector<Piece> pieces = {
      {{0, 1.5f, 1.0f}, {4, 3, 0.5f}, 0, false},
      {{1.4f, 0.6f, 0}, {0.8f, 1.2f, 3}, 0, false},
      {{-1.6f, 0.5f, 0}, {1.5f, 1, 3}, kit::kWaterLayer, true},
      {{0, 0.2f, -1.2f}, {2, 0.4f, 0.6f}, 0, false},
  };
  return pieces;
}

struct Probe {
  Vector3 start, end;
  uint32_t mask;
};

// Probes like the kit's detectors: rings of short lines at several heights, even ones starting
// inside the capsule, odd ones just outside it, pointing out, down or across.
std::vector<Probe> MakeProbes() {
  std::vector<Probe> out;
  constexpr float kGoldenAngle = 2.39996f;  // radians: spreads the probes evenly round the ring
  for (int i = 0; i < kCastsPerStep; ++i) {
    const float a = kGoldenAngle * static_cast<float>(i);
    const Vector3 out2{std::sin(a), 0, std::cos(a)};
    const float h = 0.1f + 1.8f * static_cast<float>(i % 37) / 36.0f;
    const bool inside = i % 2 == 0;
    const Vector3 start = Vector3{0, h, 0} + out2 * (inside ? 0.2f : 0.7f);
    const float len = 0.3f + 1.2f * static_cast<float>(i % 11) / 10.0f;
    const Vector3 dir = (i % 3 == 0) ? Vector3{0, -1, 0} : (i % 3 == 1) ? out2 : -out2;
    out.push_back({start, start + dir * len,
                   (i / 2) % 2 == 0 ? kit::kMaskAllLayers : kit::kMaskAllButCharacterAndWater});
  }
  return out;
}

struct EngineScene {
  engine::Scene scene{"KitCastBench"};
  EngineScene() {
    content::BuildKitArea(scene, *content::FindKitArea("flat"), Vector3{});
    for (const Piece& p : Pieces())
      fixtures::Box(scene,
                    {.center = p.center, .size = p.size, .layer = p.layer, .trigger = p.trigger});
    fixtures::Character(scene, {.radius = kRadius, .height = kHeight, .animator = false});
    scene.Load();
  }
};

struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  void Add(std::unique_ptr<btCollisionShape> shape, Vector3 at, int layer, bool trigger) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    o->getWorldTransform().setOrigin(btVector3(at.x, at.y, at.z));
    if (trigger)
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addCollisionObject(o.get(), static_cast<int>(engine::LayerMask::Of(layer)), -1);
    shapes.push_back(std::move(shape));
    objects.push_back(std::move(o));
  }
  static std::unique_ptr<btCollisionShape> BoxShape(Vector3 size) {
    return std::make_unique<btBoxShape>(btVector3(size.x / 2, size.y / 2, size.z / 2));
  }
  BareWorld() : BareWorld(true) {}
  // Without the probe scene's pieces: the caller adds its own.
  explicit BareWorld(bool withPieces) {
    if (!withPieces) return;
    constexpr float kFloor = 20.0f;
    Add(BoxShape({kFloor, 1, kFloor}), {0, -0.5f, 0}, 0, false);
    for (const Piece& p : Pieces()) Add(BoxShape(p.size), p.center, p.layer, p.trigger);
    Add(std::make_unique<btCapsuleShape>(kRadius, kHeight - 2 * kRadius), {0, kHeight / 2, 0},
        kit::kCharacterLayer, false);
    world.updateAabbs();
  }
  ~BareWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  bool Cast(const Probe& p) {
    const btVector3 a(p.start.x, p.start.y, p.start.z), b(p.end.x, p.end.y, p.end.z);
    btCollisionWorld::ClosestRayResultCallback cb(a, b);
    cb.m_collisionFilterMask = static_cast<int>(p.mask);
    world.rayTest(a, b, cb);
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
    return cb.hasHit();
  }
};

int EngineStep(const std::vector<Probe>& probes, engine::RaycastHit& hit) {
  int hits = 0;
  for (const Probe& p : probes) hits += kit::LineHit(p.start, p.end, p.mask, hit);
  benchmark::DoNotOptimize(hit);
  return hits;
}

int BulletStep(BareWorld& bare, const std::vector<Probe>& probes) {
  int hits = 0;
  for (const Probe& p : probes) hits += bare.Cast(p);
  return hits;
}

void SetPerCast(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kCastsPerStep);
  state.counters["per_cast"] = benchmark::Counter(
      kCastsPerStep, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_KitCastsPerStep(benchmark::State& state) {
  EngineScene s;
  const auto probes = MakeProbes();
  engine::RaycastHit hit;
  int hits = 0;
  for (auto _ : state) hits = EngineStep(probes, hit);
  SetPerCast(state);
  state.counters["hits"] = hits;
}
BENCHMARK(BM_KitCastsPerStep);

void BM_KitCastsPerStepBareBullet(benchmark::State& state) {
  BareWorld bare;
  const auto probes = MakeProbes();
  int hits = 0;
  for (auto _ : state) hits = BulletStep(bare, probes);
  SetPerCast(state);
  state.counters["hits"] = hits;
}
BENCHMARK(BM_KitCastsPerStepBareBullet);

// Both in turn each iteration, so that the ratio compares like with like on a busy machine.
void BM_KitCastsRatioToBareBullet(benchmark::State& state) {
  EngineScene s;
  BareWorld bare;
  const auto probes = MakeProbes();
  engine::RaycastHit hit;
  using Clock = std::chrono::steady_clock;
  double engineSeconds = 0, bulletSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    EngineStep(probes, hit);
    const auto t1 = Clock::now();
    BulletStep(bare, probes);
    const auto t2 = Clock::now();
    engineSeconds += std::chrono::duration<double>(t1 - t0).count();
    bulletSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = bulletSeconds > 0 ? engineSeconds / bulletSeconds : 0;
}
BENCHMARK(BM_KitCastsRatioToBareBullet);

// --- A character hanging from L2's ledge ---
// The whole physics step of the kit character with its PlayerController (switched off by the
// grab) and the ledge climber, hanging for 500 steps; casts per step from the engine's recorder.
// The ratio replays one hanging step's casts as line casts through the engine and on a bare
// Bullet world built from the same boxes and capsule.

constexpr int kHangSteps = 500;
constexpr float kHangFrame = 0.02f;

struct HangingScene {
  engine::Scene scene{"KitLedgeHang"};
  LedgeClimbController* ledge = nullptr;
  engine::GameObject* player = nullptr;
  explicit HangingScene(const char* area = "L2") {
    engine::Input::ResetAll();
    scene.Settings().frameTime = kHangFrame;
    scene.Settings().physicsStepsPerFrame = 1;
    scene.GetTime().fixedDeltaTime = kHangFrame;
    content::BuildKitArea(scene, *content::FindKitArea(area), Vector3{});
    player = fixtures::Character(scene, {.feet = {0, 0.35f, 0}, .radius = 0.3f, .height = 1.8f});
    engine::GameObject* camera = scene.CreateGameObject("Camera");
    player->AddComponent<PlayerController>()->playerCamera = &camera->GetTransform();
    ledge = player->AddComponent<LedgeClimbController>();
    scene.Load();
    engine::Input::SimulateAxis("Vertical", 1);
    for (int i = 0; i < 100 && !ledge->grabbedOn; ++i) scene.Step();
    engine::Input::SimulateAxis("Vertical", 0);
    scene.Step(5);
  }
  ~HangingScene() { engine::Input::ResetAll(); }
};

struct Line {
  Vector3 start, end;
  uint32_t mask;
};

// The casts of one hanging step, as lines.
std::vector<Line> RecordHangingStep(HangingScene& s) {
  engine::CastRecorder::Clear();
  engine::CastRecorder::SetEnabled(true);
  s.scene.Step();
  engine::CastRecorder::SetEnabled(false);
  std::vector<Line> out;
  for (const engine::CastRecord& r : engine::CastRecorder::Records())
    if (r.kind == engine::CastKind::Ray) out.push_back({r.origin, r.end, r.layerMask});
  engine::CastRecorder::Clear();
  return out;
}

// L2's boxes (all upright) and the hanging character's capsule, on their layers.
void AddSceneTo(BareWorld& bare, const HangingScene& s) {
  for (const engine::BoxCollider* box : s.scene.FindObjectsOfType<engine::BoxCollider>()) {
    const engine::Bounds b = box->GetBounds();
    bare.Add(BareWorld::BoxShape(b.Size()), b.center, box->GetGameObject().Layer(), false);
  }
  const Vector3 feet = s.player->GetTransform().Position();
  bare.Add(std::make_unique<btCapsuleShape>(0.3f, 1.8f - 0.6f), feet + Vector3{0, 0.9f, 0},
           kit::kCharacterLayer, false);
  bare.world.updateAabbs();
  // Some broad-phase upkeep, as a stepped world has had.
  for (int i = 0; i < 10; ++i) bare.world.performDiscreteCollisionDetection();
}

void BM_KitLedgeHangStep(benchmark::State& state) {
  double casts = 0;
  bool hung = true;
  for (auto _ : state) {
    state.PauseTiming();
    HangingScene s;
    engine::CastRecorder::Clear();
    engine::CastRecorder::SetEnabled(true);
    state.ResumeTiming();
    for (int i = 0; i < kHangSteps; ++i) {
      s.scene.Step();
      casts += static_cast<double>(engine::CastRecorder::Records().size());
      engine::CastRecorder::Clear();
    }
    state.PauseTiming();
    engine::CastRecorder::SetEnabled(false);
    hung = hung && s.ledge->grabbedOn;
    state.ResumeTiming();
  }
  state.counters["per_step"] = benchmark::Counter(
      kHangSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["casts_per_step"] = casts / (static_cast<double>(state.iterations()) * kHangSteps);
  state.counters["hanging"] = hung ? 1 : 0;
}
BENCHMARK(BM_KitLedgeHangStep)->Unit(benchmark::kMillisecond);

void BM_KitLedgeHangCastsRatioToBareBullet(benchmark::State& state) {
  HangingScene s;
  const std::vector<Line> lines = RecordHangingStep(s);
  BareWorld bare(false);
  AddSceneTo(bare, s);
  engine::RaycastHit hit;
  using Clock = std::chrono::steady_clock;
  double engineSeconds = 0, bulletSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 10; ++i)
      for (const Line& l : lines) kit::LineHit(l.start, l.end, l.mask, hit);
    const auto t1 = Clock::now();
    for (int i = 0; i < 10; ++i)
      for (const Line& l : lines) bare.Cast({l.start, l.end, l.mask});
    const auto t2 = Clock::now();
    engineSeconds += std::chrono::duration<double>(t1 - t0).count();
    bulletSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  benchmark::DoNotOptimize(hit);
  state.counters["casts_per_step"] = static_cast<double>(lines.size());
  state.counters["ratio"] = bulletSeconds > 0 ? engineSeconds / bulletSeconds : 0;
}
BENCHMARK(BM_KitLedgeHangCastsRatioToBareBullet);

// --- The switching step of a hanging character ---
// The ledge-switching probes of one physics step (the ten grid steps, then the twelve surface
// sets: their vector sums, early stops and casts) against the same casts, recorded from that
// step, on a bare Bullet world of the same boxes and capsule. Ten steps a round, the two in turn
// on the thread's processor clock; ratio = engine time / Bullet time, goal 1.3 or less.

constexpr int kSwitchStepsPerRound = 10;

// The rotation-steady count, the grid steps, the surface sets.
void SwitchStep(LedgeClimbController& ledge) {
  ledge.RunLedgeSwitchingDetectors();
}

void BM_KitLedgeSwitchStepRatioToBareBullet(benchmark::State& state, const char* area) {
  HangingScene s(area);
  engine::CastRecorder::Clear();
  engine::CastRecorder::SetEnabled(true);
  SwitchStep(*s.ledge);
  engine::CastRecorder::SetEnabled(false);
  std::vector<Line> lines;
  for (const engine::CastRecord& r : engine::CastRecorder::Records())
    if (r.kind == engine::CastKind::Ray) lines.push_back({r.origin, r.end, r.layerMask});
  const double recorded = static_cast<double>(engine::CastRecorder::Records().size());
  engine::CastRecorder::Clear();
  BareWorld bare(false);
  AddSceneTo(bare, s);
  bench_bare::Interleaved times;
  for (auto _ : state) {
    double t = bench_bare::ThreadSeconds();
    for (int i = 0; i < kSwitchStepsPerRound; ++i) SwitchStep(*s.ledge);
    const double engineTime = bench_bare::ThreadSeconds() - t;
    t = bench_bare::ThreadSeconds();
    for (int i = 0; i < kSwitchStepsPerRound; ++i)
      for (const Line& l : lines) bare.Cast({l.start, l.end, l.mask});
    times.Add(engineTime, bench_bare::ThreadSeconds() - t);
  }
  state.counters["casts_per_step"] = static_cast<double>(lines.size());
  state.counters["other_casts"] = recorded - static_cast<double>(lines.size());
  state.counters["hanging"] = s.ledge->grabbedOn ? 1 : 0;
  state.counters["ratio_min"] = times.MinRatio();
  state.counters["ratio_median"] = times.MedianRatio();
}
// L2: one long ledge, where the grid blocks stop early on it; L5: a second ledge across a gap,
// where the blocks that look into the gap run further.
BENCHMARK_CAPTURE(BM_KitLedgeSwitchStepRatioToBareBullet, L2, "L2");
BENCHMARK_CAPTURE(BM_KitLedgeSwitchStepRatioToBareBullet, L5, "L5");

}  // namespace
