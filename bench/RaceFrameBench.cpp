// Frames of whole races on the largest demo map, timed one by one.
//
// RaceFrameRatioToBareStep: a 30-racer battleRoyale race, start included; after every race frame
// a bare btDiscreteDynamicsWorld holding a copy of the race's physics world (same shapes, the
// bodies in the race's poses and velocities) takes one step, timed on its own. Per round: the
// whole race's frame time over the bare steps' time; printed for the fastest and the median of
// the rounds, with the worst frame over the median frame (over all frames, and over those from
// the race's start on, after the level is built), the same within the first lap, while all 30
// racers still run (later frames hold fewer racers and are cheaper), and the simulated seconds
// per second.
//
// Frames and steps are timed in the thread's processor time, so that time slices taken by other
// processes on a busy machine do not show up as slow frames.
//
// RaceFrameGrowthFixedLap: fixedLap races of 4, 8, 16 and 30 racers, in turn every round; the
// mean frame cost per racer for each count, and 30 racers' over 4 racers'.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BareMirror.h"
#include "content/DemoMaps.h"
#include "content/RaceRun.h"
#include "content/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr uint32_t kSeed = 7;
constexpr int kRounds = 3;
constexpr float kMaxSeconds = 3600;

struct FrameTimes {
  std::vector<double> frames;  // s of processor time per race frame
  std::vector<double> bare;    // s per bare step, one after each frame (when mirrored)
  float simulated = 0;
  bool finished = false;
  size_t raceStart = 0;  // index of the first frame after the race started
  size_t firstOut = 0;   // index of the frame after the first racer dropped out
  double Total(const std::vector<double>& v) const {
    double t = 0;
    for (double x : v) t += x;
    return t;
  }
};

FrameTimes RunTimed(GameMode mode, int racers, bool mirror) {
  engine::Prefs::UseMemoryOnly();
  content::RaceOptions options;
  options.mode = mode;
  options.racers = racers;
  options.mapId = content::LargestDemoMap();
  options.seed = kSeed;
  options.maxSeconds = kMaxSeconds;
  FrameTimes out;
  out.frames.reserve(static_cast<size_t>(kMaxSeconds / content::kFrameTime));
  std::unique_ptr<bench_bare::Mirror> bare;
  double last = 0;
  options.onFrame = [&](int frames) {
    if (frames > 0) out.frames.push_back(bench_bare::ThreadSeconds() - last);
    if (mirror) {
      const btDiscreteDynamicsWorld& world = engine::PhysicsWorld::Current()->BulletWorld();
      if (!bare) bare = std::make_unique<bench_bare::Mirror>(world);
      if (frames > 0) {
        bare->Follow(world);
        const double t = bench_bare::ThreadSeconds();
        bare->Step(content::kFrameTime);
        out.bare.push_back(bench_bare::ThreadSeconds() - t);
      }
    }
    last = bench_bare::ThreadSeconds();
  };
  const content::RaceResult result = content::RunRace(options, [&](const std::string& line) {
    if (line == "race started") out.raceStart = out.frames.size();
    if (!out.firstOut && line.find("] out, ") != std::string::npos)
      out.firstOut = out.frames.size();
  });
  out.simulated = result.simulatedSeconds;
  out.finished = result.finished;
  return out;
}

void BM_RaceFrameRatioToBareStep(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  bench_bare::Interleaved totals;
  std::vector<double> worst, worstRacing, medianFrame, medianBare, simPerWall, over4, over4Racing,
      worstFullField, medianFullField;
  bool finished = true;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const FrameTimes t = RunTimed(GameMode::battleRoyale, 30, true);
      finished = finished && t.finished;
      const double median = bench_bare::Median(t.frames);
      double slowest = 0, slowestRacing = 0;
      int spikes = 0, spikesRacing = 0;
      for (size_t i = 0; i < t.frames.size(); ++i) {
        const double f = t.frames[i];
        const bool racing = i >= t.raceStart;
        slowest = std::max(slowest, f);
        if (racing) slowestRacing = std::max(slowestRacing, f);
        spikes += f > 4 * median ? 1 : 0;
        spikesRacing += racing && f > 4 * median ? 1 : 0;
      }
      const std::vector<double> full(t.frames.begin() + static_cast<long>(t.raceStart),
                                     t.frames.begin() + static_cast<long>(t.firstOut));
      const double fullMedian = bench_bare::Median(full);
      const double fullWorst = full.empty() ? 0 : *std::max_element(full.begin(), full.end());
      medianFullField.push_back(fullMedian);
      worstFullField.push_back(fullMedian > 0 ? fullWorst / fullMedian : 0);
      totals.Add(t.Total(t.frames), t.Total(t.bare));
      medianFrame.push_back(median);
      medianBare.push_back(bench_bare::Median(t.bare));
      worst.push_back(median > 0 ? slowest / median : 0);
      worstRacing.push_back(median > 0 ? slowestRacing / median : 0);
      over4.push_back(spikes);
      over4Racing.push_back(spikesRacing);
      simPerWall.push_back(t.simulated / t.Total(t.frames));
    }
  }
  engine::Log::SetEchoToStderr(true);
  if (!finished) state.SkipWithError("a race did not finish");
  state.counters["ratio_min"] = totals.MinRatio();
  state.counters["ratio_median"] = totals.MedianRatio();
  state.counters["frame_us_median"] = bench_bare::Median(medianFrame) * 1e6;
  state.counters["bare_step_us_median"] = bench_bare::Median(medianBare) * 1e6;
  state.counters["worst_frame_over_median"] = bench_bare::Median(worst);
  state.counters["frames_over_4x_median"] = bench_bare::Median(over4);
  state.counters["worst_race_frame_over_median"] = bench_bare::Median(worstRacing);
  state.counters["race_frames_over_4x_median"] = bench_bare::Median(over4Racing);
  state.counters["first_lap_frame_us_median"] = bench_bare::Median(medianFullField) * 1e6;
  state.counters["first_lap_worst_over_median"] = bench_bare::Median(worstFullField);
  state.counters["sim_s_per_cpu_s"] = bench_bare::Median(simPerWall);
}
BENCHMARK(BM_RaceFrameRatioToBareStep)->Iterations(1)->Unit(benchmark::kSecond);

void BM_RaceFrameGrowthFixedLap(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  const int counts[] = {4, 8, 16, 30};
  std::vector<std::vector<double>> perRacer(std::size(counts));
  bool finished = true;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (size_t i = 0; i < std::size(counts); ++i) {
        const FrameTimes t = RunTimed(GameMode::fixedLap, counts[i], false);
        finished = finished && t.finished;
        const double mean = t.Total(t.frames) / static_cast<double>(t.frames.size());
        perRacer[i].push_back(mean / counts[i]);
      }
    }
  }
  engine::Log::SetEchoToStderr(true);
  if (!finished) state.SkipWithError("a race did not finish");
  for (size_t i = 0; i < std::size(counts); ++i) {
    state.counters["us_per_racer_" + std::to_string(counts[i])] =
        bench_bare::Median(perRacer[i]) * 1e6;
  }
  const double first = bench_bare::Median(perRacer.front());
  const double last = bench_bare::Median(perRacer.back());
  state.counters["growth_30_over_4"] = first > 0 ? last / first : 0;
  const double firstMin = bench_bare::Min(perRacer.front());
  state.counters["growth_30_over_4_min"] =
      firstMin > 0 ? bench_bare::Min(perRacer.back()) / firstMin : 0;
}
BENCHMARK(BM_RaceFrameGrowthFixedLap)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
