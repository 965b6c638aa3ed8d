// Frames of whole races on the largest demo map, timed one by one on the thread's processor
// clock, so that time slices taken by other processes on a busy machine do not show up.
//
// RaceFrameRatioToBareStep: a 30-racer battleRoyale race, start included, against its fair
// floor: after every race frame, one step of a bare btDiscreteDynamicsWorld holding a copy of the
// race's whole physics world (bench_bare::Mirror: every body, collider and trigger volume, the
// broadphase groups and masks, the pair rule, the ropes' joints), built again whenever the race's
// set of objects changes (a fresh copy takes one step not timed, for its pairs and contacts), and
// timed on its own. Per round: the race's frame time over the floor's
// step time, over the whole race and over the stretch while all 30 racers run (race start to the
// first racer out), with and without the interface followed (`--ui`), the two runs in turn; printed
// for the fastest and the median round. Also the worst frame over the median frame, the
// simulated seconds per processor second, and the median heap allocations of a race frame from
// the race's start on (operator new is counted in this program).
//
// RaceFrameGrowthFixedLap: fixedLap races of 4, 30, 60 and 120 racers in turn every round, each
// timed while its full field runs (race start to the first finish, where the run stops); the
// mean frame cost per racer for each count, and 120 racers' over 30 racers'.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "BareMirror.h"
#include "content/maps/DemoMaps.h"
#include "content/runs/RaceRun.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/physics/PhysicsWorld.h"

// Heap allocations made through operator new by this process, counted for the allocations per
// race frame (the benches run on one thread).
namespace {
uint64_t g_allocations = 0;
// Out of line, so the compiler does not pair a visible free() with operator new.
[[gnu::noinline]] void Release(void* p) noexcept {
  std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}

namespace {

constexpr uint32_t kSeed = 7;
constexpr int kRounds = 3;
constexpr float kMaxSeconds = 3600;

struct FrameTimes {
  std::vector<double> frames;       // s of processor time per race frame
  std::vector<double> bare;         // s per floor step, one after each frame (when mirrored)
  std::vector<double> allocations;  // heap allocations per race frame
  float simulated = 0;
  bool finished = false;
  size_t raceStart = 0;  // index of the first frame after the race started
  size_t firstOut = 0;   // index of the frame after the first racer dropped out or finished
  int rebuilds = 0;      // of the floor's copy
  int missing = 0;       // most engine objects the copy could not hold
  int objects = 0, constraints = 0;  // in the floor's copy, most at once
  static double Total(const std::vector<double>& v, size_t from = 0, size_t to = SIZE_MAX) {
    double t = 0;
    for (size_t i = from; i < std::min(to, v.size()); ++i) t += v[i];
    return t;
  }
  size_t FieldEnd() const { return firstOut ? firstOut : frames.size(); }
};

// Ends the run once the full field is over.
struct StopAtFirstOut : content::RaceView {
  const FrameTimes* times = nullptr;
  bool AfterFrame(int, bool) override { return times->firstOut == 0; }
};

FrameTimes RunTimed(GameMode mode, int racers, bool mirror, bool ui, bool fieldOnly) {
  engine::Prefs::UseMemoryOnly();
  content::RaceOptions options;
  options.mode = mode;
  options.racers = racers;
  options.mapId = content::LargestDemoMap();
  options.seed = kSeed;
  options.maxSeconds = kMaxSeconds;
  options.ui = ui;
  FrameTimes out;
  out.frames.reserve(static_cast<size_t>(kMaxSeconds / content::kFrameTime));
  if (mirror) out.bare.reserve(out.frames.capacity());
  StopAtFirstOut stop;
  stop.times = &out;
  if (fieldOnly) options.view = &stop;
  std::unique_ptr<bench_bare::Mirror> bare;
  double last = 0;
  uint64_t allocatedBefore = 0;
  out.allocations.reserve(out.frames.capacity());
  options.onFrame = [&](int frames) {
    if (frames > 0) {
      out.frames.push_back(bench_bare::ThreadSeconds() - last);
      out.allocations.push_back(static_cast<double>(g_allocations - allocatedBefore));
    }
    if (mirror) {
      const btDiscreteDynamicsWorld& world = engine::PhysicsWorld::Current()->BulletWorld();
      if (!bare || bare->Changed(world)) {
        bare.reset();
        bare = std::make_unique<bench_bare::Mirror>(world);
        ++out.rebuilds;
        out.missing = std::max(out.missing, bare->Missing());
        out.objects = std::max(out.objects, bare->Objects());
        out.constraints = std::max(out.constraints, bare->Constraints());
        // A fresh copy has no pairs or contacts yet, where the race's world has them from its
        // earlier steps: one step not timed gives it them.
        bare->Follow(world);
        bare->Step(content::kFrameTime);
      }
      if (frames > 0) {
        bare->Follow(world);
        const double t = bench_bare::ThreadSeconds();
        bare->Step(content::kFrameTime);
        out.bare.push_back(bench_bare::ThreadSeconds() - t);
      }
    }
    allocatedBefore = g_allocations;
    last = bench_bare::ThreadSeconds();
  };
  const content::RaceResult result = content::RunRace(options, [&](const std::string& line) {
    if (line == "race started") out.raceStart = out.frames.size();
    if (!out.firstOut && (line.find("] out, ") != std::string::npos ||
                          line.find("] finished ") != std::string::npos))
      out.firstOut = out.frames.size();
  });
  out.simulated = result.simulatedSeconds;
  out.finished = result.finished;
  return out;
}

// The floor's figures of one kind of run (with or without the interface), round by round.
struct FloorRounds {
  bench_bare::Interleaved whole, field;
  std::vector<double> medianFrame, medianBare, fieldFrame, worst, worstField, simPerCpu,
      allocations, fieldAllocations;
  int rebuilds = 0, missing = 0, objects = 0, constraints = 0;

  void Add(const FrameTimes& t) {
    const size_t end = t.FieldEnd();
    whole.Add(t.Total(t.frames), t.Total(t.bare));
    field.Add(t.Total(t.frames, t.raceStart, end), t.Total(t.bare, t.raceStart, end));
    const double median = bench_bare::Median(t.frames);
    medianFrame.push_back(median);
    medianBare.push_back(bench_bare::Median(t.bare));
    const std::vector<double> full(t.frames.begin() + static_cast<long>(t.raceStart),
                                   t.frames.begin() + static_cast<long>(end));
    const double fullMedian = bench_bare::Median(full);
    fieldFrame.push_back(fullMedian);
    const double slowest =
        *std::max_element(t.frames.begin() + static_cast<long>(t.raceStart), t.frames.end());
    worst.push_back(median > 0 ? slowest / median : 0);
    const double fullWorst = full.empty() ? 0 : *std::max_element(full.begin(), full.end());
    worstField.push_back(fullMedian > 0 ? fullWorst / fullMedian : 0);
    simPerCpu.push_back(t.simulated / t.Total(t.frames));
    allocations.push_back(bench_bare::Median(std::vector<double>(
        t.allocations.begin() + static_cast<long>(t.raceStart), t.allocations.end())));
    fieldAllocations.push_back(bench_bare::Median(
        std::vector<double>(t.allocations.begin() + static_cast<long>(t.raceStart),
                            t.allocations.begin() + static_cast<long>(end))));
    rebuilds = t.rebuilds;
    missing = std::max(missing, t.missing);
    objects = std::max(objects, t.objects);
    constraints = std::max(constraints, t.constraints);
  }
  void Report(benchmark::State& state, const std::string& prefix) const {
    state.counters[prefix + "ratio_min"] = whole.MinRatio();
    state.counters[prefix + "ratio_median"] = whole.MedianRatio();
    state.counters[prefix + "full_field_ratio_min"] = field.MinRatio();
    state.counters[prefix + "full_field_ratio_median"] = field.MedianRatio();
    state.counters[prefix + "frame_us_median"] = bench_bare::Median(medianFrame) * 1e6;
    state.counters[prefix + "floor_step_us_median"] = bench_bare::Median(medianBare) * 1e6;
    state.counters[prefix + "full_field_frame_us_median"] = bench_bare::Median(fieldFrame) * 1e6;
    state.counters[prefix + "worst_race_frame_over_median"] = bench_bare::Median(worst);
    state.counters[prefix + "full_field_worst_over_median"] = bench_bare::Median(worstField);
    state.counters[prefix + "sim_s_per_cpu_s"] = bench_bare::Median(simPerCpu);
    state.counters[prefix + "allocations_per_frame_median"] = bench_bare::Median(allocations);
    state.counters[prefix + "full_field_allocations_per_frame_median"] =
        bench_bare::Median(fieldAllocations);
  }
};

void BM_RaceFrameRatioToBareStep(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  FloorRounds plain, ui;
  bool finished = true;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (const bool withUi : {false, true}) {
        const FrameTimes t = RunTimed(GameMode::battleRoyale, 30, true, withUi, false);
        finished = finished && t.finished;
        (withUi ? ui : plain).Add(t);
      }
    }
  }
  engine::Log::SetEchoToStderr(true);
  if (!finished) state.SkipWithError("a race did not finish");
  plain.Report(state, "");
  ui.Report(state, "ui_");
  state.counters["floor_objects"] = plain.objects;
  state.counters["floor_constraints"] = plain.constraints;
  state.counters["floor_rebuilds"] = plain.rebuilds;
  state.counters["floor_missing_objects"] = plain.missing;
}
BENCHMARK(BM_RaceFrameRatioToBareStep)->Iterations(1)->Unit(benchmark::kSecond);

void BM_RaceFrameGrowthFixedLap(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  const int counts[] = {4, 30, 60, 120};
  std::vector<std::vector<double>> perRacer(std::size(counts));
  bool started = true;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (size_t i = 0; i < std::size(counts); ++i) {
        const FrameTimes t = RunTimed(GameMode::fixedLap, counts[i], false, false, true);
        const size_t end = t.FieldEnd();
        started = started && t.firstOut > t.raceStart;
        const double mean =
            t.Total(t.frames, t.raceStart, end) / static_cast<double>(end - t.raceStart);
        perRacer[i].push_back(mean / counts[i]);
      }
    }
  }
  engine::Log::SetEchoToStderr(true);
  if (!started) state.SkipWithError("a race ended before anyone finished");
  for (size_t i = 0; i < std::size(counts); ++i) {
    state.counters["us_per_racer_" + std::to_string(counts[i])] =
        bench_bare::Median(perRacer[i]) * 1e6;
  }
  auto growth = [&](size_t a, size_t b, auto pick) {
    const double first = pick(perRacer[a]);
    return first > 0 ? pick(perRacer[b]) / first : 0;
  };
  auto median = [](const std::vector<double>& v) { return bench_bare::Median(v); };
  auto least = [](const std::vector<double>& v) { return bench_bare::Min(v); };
  state.counters["growth_120_over_30"] = growth(1, 3, median);
  state.counters["growth_120_over_30_min"] = growth(1, 3, least);
  state.counters["growth_60_over_30"] = growth(1, 2, median);
}
BENCHMARK(BM_RaceFrameGrowthFixedLap)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
