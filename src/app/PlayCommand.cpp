#include "app/PlayCommand.h"

#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/RaceCommand.h"
#include "app/WindowView.h"
#include "content/RaceLook.h"

namespace {

struct PlayArgs {
  RaceArgs race;
  ScreenshotArgs shot;
  std::string size = "1280x720";
};

PlayArgs& Args() {
  static PlayArgs args;
  return args;
}

}  // namespace

CLI::App* AddPlayCommand(CLI::App& app) {
  PlayArgs& a = Args();
  CLI::App* play = app.add_subcommand(
      "play",
      "Plays one race in a window: tap (left mouse button, a touch, or Space) to make your "
      "runner jump; Esc or closing the window quits, T shows the trigger volumes. Prints the "
      "same lines as race; the result once the window is closed.");
  AddRaceOptions(*play, a.race);
  play->add_option("--size", a.size, "window size in pixels, WIDTHxHEIGHT")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            WindowSize size;
            return ParseWindowSize(text, size)
                       ? std::string()
                       : "expected WIDTHxHEIGHT in pixels, such as 1280x720";
          },
          "WxH"))
      ->default_val(a.size);
  AddScreenshotOptions(*play, a.shot);
  return play;
}

int RunPlayCommand() {
  const PlayArgs& a = Args();
  WindowSize size;
  ParseWindowSize(a.size, size);  // checked when parsed
  if (!a.shot.file.empty()) return RunWithPicture(a.race, a.shot, size, true);

  std::string error;
  auto viewer = engine::window::Viewer::Open({.width = size.width, .height = size.height}, error,
                                             {.tapPoint = content::RaceTapPoint()});
  if (!viewer) {
    std::fprintf(stderr, "runner-race: no window: %s\n", error.c_str());
    return cli::kNoWindow;
  }
  WindowRaceView view(std::move(viewer), std::nullopt);
  return RunRaceWith(a.race, &view, true);
}
