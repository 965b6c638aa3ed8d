/*
 * Picks one of three ways to play from the parsed options: a single race drawn for a picture, the
 * game from its main menu, or a world-record run in a window. The picture is tested first, so it
 * wins when a world record is asked for as well. The window is opened here for the other two and
 * handed on to whichever of them runs.
 */
#include "app/PlayCommand.h"

#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/RaceCommand.h"
#include "app/WindowView.h"
#include "content/scene/RaceLook.h"

namespace {

struct PlayArgs {
  RaceArgs race;
  ScreenshotArgs shot;
  std::string size = "1280x720";
};

PlayArgs& Args() {
  // Static, since the options bound to it are written during the parse, after AddPlayCommand has
  // returned.
  static PlayArgs args;
  return args;
}

}  // namespace

CLI::App* AddPlayCommand(CLI::App& app) {
  PlayArgs& a = Args();
  CLI::App* play = app.add_subcommand(
      "play",
      "Plays the game in a window from its main menu: press Play (left mouse button or a touch) "
      "for a race, tap (also Space) to make your runner jump; Esc or closing the window quits, "
      "T shows the trigger volumes. Prints each race's lines, and the saved values once the "
      "window is closed. With --screenshot (or --world-record) it runs one race at once, as "
      "race does.");
  AddRaceOptions(*play, a.race);
  play->add_option("--size", a.size, "window size in pixels, WIDTHxHEIGHT")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // Filled just to test the text; RunPlayCommand parses the same text again for its
            // figures.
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
  if (!a.shot.file.empty())
    return RunWithPicture(
        a.shot, size, [&](content::RaceView& view) { return RunRaceWith(a.race, &view, true); });

  std::string error;
  auto viewer = engine::window::Viewer::Open({.width = size.width, .height = size.height}, error,
                                             {.tapPoint = content::RaceTapPoint()});
  if (!viewer) {
    std::fprintf(stderr, "runner-race: no window: %s\n", error.c_str());
    return cli::kNoWindow;
  }
  // A world-record run goes straight to its map's card; everything else starts at the menu.
  if (a.race.worldRecord == 0) return PlayFromMenu(a.race, std::move(viewer));
  // The view takes over the window and must outlive RunRaceWith, which is given its address.
  WindowRaceView view(std::move(viewer), std::nullopt);
  return RunRaceWith(a.race, &view, true);
}
