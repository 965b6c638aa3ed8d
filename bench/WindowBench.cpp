// One frame of a 30-racer race on the largest demo map drawn offscreen (the render frame built,
// drawn with OpenGL and finished), beside building the render frame alone. Needs a display:
// run under `xvfb-run -a` without one; LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/maps/DemoMaps.h"
#include "content/runs/RaceRun.h"
#include "content/scene/RaceLook.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/window/Viewer.h"

namespace {

constexpr int kRacers = 30;
constexpr uint32_t kSeed = 7;
constexpr int kMidRaceFrame = 1500;  // 30 s after the start request: the search and countdown
                                     // take about 17 s

// Runs the race to the frame, times there, and ends the run.
class TimedView : public content::RaceView {
 public:
  TimedView(benchmark::State& state, engine::window::Viewer* viewer)
      : state_(state), viewer_(viewer) {}
  void Attach(engine::Scene& scene, const content::RaceScene& race) override {
    scene_ = &scene;
    look_ = content::RaceLook(race);
  }
  bool AfterFrame(int frame, bool) override {
    if (frame < kMidRaceFrame) return true;
    const engine::Camera* camera = engine::window::MainCameraOf(*scene_);
    size_t items = 0;
    for (auto _ : state_) {
      if (viewer_) {
        viewer_->Draw(*scene_, look_);
      } else {
        const engine::RenderFrame f = engine::BuildRenderFrame(*scene_, *camera, look_);
        items = f.items.size();
        benchmark::DoNotOptimize(items);
      }
    }
    if (!viewer_) state_.counters["items"] = static_cast<double>(items);
    return false;
  }

 private:
  benchmark::State& state_;
  engine::window::Viewer* viewer_;
  engine::Scene* scene_ = nullptr;
  engine::RenderFrameSettings look_;
};

void RunTo(benchmark::State& state, engine::window::Viewer* viewer) {
  engine::Log::SetEchoToStderr(false);
  engine::Prefs::UseMemoryOnly();
  content::RaceOptions options;
  options.mode = GameMode::battleRoyale;
  options.racers = kRacers;
  options.mapId = content::LargestDemoMap();
  options.seed = kSeed;
  TimedView view(state, viewer);
  options.view = &view;
  content::RunRace(options);
  engine::Log::SetEchoToStderr(true);
}

void BM_RenderFrame30Racers(benchmark::State& state) {
  RunTo(state, nullptr);
}
BENCHMARK(BM_RenderFrame30Racers)->Unit(benchmark::kMicrosecond);

void BM_OffscreenFrame30Racers(benchmark::State& state) {
  std::string error;
  auto viewer = engine::window::Viewer::Open({.width = 1280, .height = 720, .hidden = true}, error);
  if (!viewer) {
    state.SkipWithError(("no window: " + error).c_str());
    for (auto _ : state) {
    }
    return;
  }
  RunTo(state, viewer.get());
}
BENCHMARK(BM_OffscreenFrame30Racers)->Unit(benchmark::kMillisecond);

}  // namespace
