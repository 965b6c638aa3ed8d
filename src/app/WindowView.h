// The race seen through a window: shown and paced to real time for a person to play, or hidden
// to draw one frame into a PNG. Either way the race steps on its fixed frames: real time only
// decides when a frame is drawn, never what happens in it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/RaceCommand.h"
#include "content/RaceRun.h"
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

// Runs the race (RunRaceWith) with a hidden window that writes the picture. Exit codes as
// RunRaceWith, and cli::kNoWindow when the window could not be opened or the picture not
// written.
int RunWithPicture(const RaceArgs& race, const ScreenshotArgs& picture, WindowSize size,
                   bool byHand);
