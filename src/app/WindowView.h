// The race seen through a window: shown and paced to real time for a person to play, or hidden
// to draw one frame into a PNG. Either way the race steps on its fixed frames: real time only
// decides when a frame is drawn, never what happens in it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/RaceOptions.h"
#include "content/runs/MenuRun.h"
#include "content/runs/RaceRun.h"
#include "engine/render/RenderFrame.h"
#include "engine/window/Viewer.h"

struct WindowSize {
  int width = 1280;
  int height = 720;
};
inline constexpr WindowSize kDefaultWindowSize{};

// "1280x720" -> {1280, 720}; false unless both are whole numbers from 1 to 16384.
bool ParseWindowSize(const std::string& text, WindowSize& out);

class WindowRaceView : public content::RaceView {
 public:
  // With a picture asked for, the window is hidden and nothing waits for real time.
  WindowRaceView(std::unique_ptr<engine::window::Viewer> viewer,
                 std::optional<ScreenshotArgs> picture);

  void Attach(engine::Scene& scene, const content::RaceScene& race) override;
  bool AfterFrame(int frame, bool raceOver) override;

  bool PictureWritten() const { return written_; }
  // Why the picture is missing, when it is.
  std::string PictureProblem() const;

 private:
  std::unique_ptr<engine::window::Viewer> viewer_;
  std::optional<ScreenshotArgs> picture_;
  engine::Scene* scene_ = nullptr;
  engine::RenderFrameSettings look_;
  bool written_ = false;
  bool toldOver_ = false;
  int lastFrame_ = 0;
  std::string error_;
};

// Runs `race` through a hidden window that writes the picture: the race is handed the window's
// view and returns its exit code. That code, or cli::kNoWindow when the window could not be
// opened or the picture not written.
int RunWithPicture(const ScreenshotArgs& picture, WindowSize size,
                   const std::function<int(content::RaceView& view)>& race);

// The game from its main menu in the window, for as long as it stays open: the person at the
// window starts each race from the menu and taps for the runner (unless the race options' taps
// do). The race options set the races (mode, racers, map) and the saved data; the time limit
// does not apply. The loading screen's frames are drawn first, then the menu's. `afterFrame`
// runs after each frame is drawn, the loading screen's too (the window tests act with it).
// cli::kOk once the window is closed and the saved data written; kFailed when the loading
// screen never ended; kSaveFailed.
int PlayFromMenu(const RaceArgs& race, std::unique_ptr<engine::window::Viewer> viewer,
                 const std::function<void(content::MenuRun&)>& afterFrame = {});
