#include "app/WindowView.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

#include "app/CommandLine.h"
#include "content/runs/RaceRun.h"
#include "content/scene/RaceLook.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {
constexpr int kMaxWindowSide = 16384;  // pixels; more than any display or framebuffer takes

void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

bool ParseWindowSize(const std::string& text, WindowSize& out) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const auto number = [](std::string_view s, int& v) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && ptr == s.data() + s.size() && v >= 1 &&
           v <= kMaxWindowSide;
  };
  WindowSize s;
  if (!number(std::string_view(text).substr(0, x), s.width) ||
      !number(std::string_view(text).substr(x + 1), s.height))
    return false;
  out = s;
  return true;
}

WindowRaceView::WindowRaceView(std::unique_ptr<engine::window::Viewer> viewer,
                               std::optional<ScreenshotArgs> picture)
    : viewer_(std::move(viewer)), picture_(std::move(picture)) {}

void WindowRaceView::Attach(engine::Scene& scene, const content::RaceScene& race) {
  scene_ = &scene;
  look_ = content::RaceLook(race);
}

bool WindowRaceView::AfterFrame(int frame, bool raceOver) {
  lastFrame_ = frame;
  if (picture_) {
    if (frame == picture_->frame) {
      viewer_->Draw(*scene_, look_);
      written_ = viewer_->SavePicture(picture_->file, error_);
    }
    return !(raceOver && frame >= picture_->frame);
  }
  viewer_->Draw(*scene_, look_);
  if (raceOver && !toldOver_) {
    std::printf("the race is over: press Esc or close the window for the result\n");
    std::fflush(stdout);
    toldOver_ = true;
  }
  viewer_->WaitForNextFrame(content::kFrameTime);
  // The events of this frame's wait go to the next frame's input.
  return viewer_->PumpEvents();
}

std::string WindowRaceView::PictureProblem() const {
  if (!error_.empty()) return error_;
  return "the run ended at frame " + std::to_string(lastFrame_) + ", before frame " +
         std::to_string(picture_ ? picture_->frame : 0);
}

int RunWithPicture(const ScreenshotArgs& picture, WindowSize size,
                   const std::function<int(content::RaceView& view)>& race) {
  // Mesa's software renderer draws the same pixels on every machine; a caller may choose another.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  std::string error;
  auto viewer =
      engine::window::Viewer::Open({.width = size.width, .height = size.height, .hidden = true},
                                   error, {.tapPoint = content::RaceTapPoint()});
  if (!viewer) {
    std::fprintf(stderr, "runner-race: no picture: %s\n", error.c_str());
    return cli::kNoWindow;
  }
  WindowRaceView view(std::move(viewer), picture);
  const int code = race(view);
  if (!view.PictureWritten()) {
    // The file is named as given: a long name is cut, the reason after it kept.
    std::string problem = view.PictureProblem();
    const std::string shown = engine::Excerpt(picture.file, cli::kShownPathChars);
    if (const size_t at = problem.find(picture.file); shown != picture.file && at != problem.npos)
      problem.replace(at, picture.file.size(), shown);
    std::fprintf(stderr, "runner-race: no picture: %s\n", problem.c_str());
    return cli::kNoWindow;
  }
  return code;
}

int PlayFromMenu(const RaceArgs& o, std::unique_ptr<engine::window::Viewer> viewer,
                 const std::function<void(content::MenuRun&)>& afterFrame) {
  engine::Log::SetEchoToStderr(o.verbose);
  // A save that cannot be read is always told, never only in the log.
  cli::OpenSavedData("play", o.dataDir, o.verbose);
  content::MenuOptions options;
  options.seed = o.seed ? *o.seed : std::random_device{}();
  if (o.mode == "battleRoyale") options.mode = GameMode::battleRoyale;
  if (o.mode == "fixedLap") options.mode = GameMode::fixedLap;
  options.racers = o.racers;
  options.mapId = o.map;
  options.taps = std::vector<float>{};
  if (o.taps) ParseTaps(*o.taps, *options.taps);  // checked when parsed
  Print("saved data: " + engine::Prefs::FilePath().string());
  Print("seed " + std::to_string(options.seed) + ", " +
        (o.taps ? "scripted taps" : "your taps (mouse, touch or Space)"));

  bool loaded = false;
  bool open = true;
  std::string saved;
  // Built once: it keeps the runners' colours from frame to frame.
  std::optional<engine::RenderFrameSettings> loadingLook;
  // The loading screen is drawn as it plays; once the window is closed it ends unseen.
  options.afterLoadingFrame = [&](content::MenuRun& run) {
    if (!open) return;
    if (!loadingLook) loadingLook = content::RaceLook(run.Race());
    viewer->Draw(run.GetScene(), *loadingLook);
    if (afterFrame) afterFrame(run);
    viewer->WaitForNextFrame(content::kFrameTime);
    open = viewer->PumpEvents();
  };
  {
    content::MenuRun run(options, Print);
    loaded = run.Loaded();
    if (loaded && open) {
      Print("the main menu is up: press Play; Esc or closing the window quits");
      // The run's scene parts stay where they are when the scene is loaded again.
      const engine::RenderFrameSettings look = content::RaceLook(run.Race());
      while (viewer->PumpEvents()) {
        run.Step();
        viewer->Draw(run.GetScene(), look);
        if (afterFrame) afterFrame(run);
        viewer->WaitForNextFrame(content::kFrameTime);
      }
    }
    saved = run.SavedLine();
  }
  // The file as written, with what other runs saved too.
  if (!cli::SaveDataAndShow("play", o.verbose, saved)) return cli::kSaveFailed;
  Print(saved);
  if (!loaded) {
    std::fprintf(stderr, "runner-race play: the loading screen did not finish\n");
    return cli::kFailed;
  }
  return cli::kOk;
}
