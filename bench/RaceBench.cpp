// A whole 30-racer battleRoyale race on the largest demo map, headless, as the race command runs
// it: start request, opponent search, countdown and 29 eliminating laps until one racer is left.
// Reports simulated seconds per wall second and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "content/maps/DemoMaps.h"
#include "content/runs/RaceRun.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

constexpr int kRacers = 30;
constexpr uint32_t kSeed = 7;
constexpr float kMaxSeconds = 3600;  // simulated; a whole race takes about 1000 s

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void BM_WholeRace30Racers(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  double simulated = 0, wall = 0;
  int finishedRacers = 0;
  bool finished = true;
  for (auto _ : state) {
    engine::Prefs::UseMemoryOnly();
    content::RaceOptions options;
    options.mode = GameMode::battleRoyale;
    options.racers = kRacers;
    options.mapId = content::LargestDemoMap();
    options.seed = kSeed;
    options.maxSeconds = kMaxSeconds;
    const auto start = std::chrono::steady_clock::now();
    const content::RaceResult result = content::RunRace(options);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += result.simulatedSeconds;
    finishedRacers = static_cast<int>(result.leaderboard.size());
    finished = finished && result.finished;
  }
  engine::Log::SetEchoToStderr(true);
  if (!finished) state.SkipWithError("the race did not finish");
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
  state.counters["leaderboard"] = finishedRacers;
}
BENCHMARK(BM_WholeRace30Racers)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
