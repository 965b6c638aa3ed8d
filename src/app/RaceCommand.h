// `runner-race race`: runs one race of the race scene headless, from a start request through the
// opponent search, countdown and race to the result, and saves what a race changes;
// `--screenshot` also draws one frame offscreen. The options and the run are shared with `play`
// (app/PlayCommand.h).
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/RaceRun.h"

// The options `race` and `play` share.
struct RaceArgs {
  std::string mode;
  int racers = 0;
  int map = 0;
  std::optional<uint32_t> seed;
  std::optional<std::string> dataDir;
  std::optional<std::string> taps;
  float maxSeconds = 1800;
  bool verbose = false;
  bool ui = false;
  int worldRecord = 0;  // a world-record run on this demo map number
};
void AddRaceOptions(CLI::App& command, RaceArgs& args);
// "1.5, 3,4.25" -> {1.5, 3, 4.25}, ascending; false on an entry that is not a time >= 0.
bool ParseTaps(const std::string& text, std::vector<float>& out);

// A picture of one frame, drawn offscreen.
struct ScreenshotArgs {
  std::string file;
  int frame = 0;  // counted from the start request
};
void AddScreenshotOptions(CLI::App& command, ScreenshotArgs& args);

// Runs the race with its options, prints its lines and the summary, saves what it changed.
// `byHand`: without --taps nobody but the person at the window taps for the player's runner.
// Exit codes as RunRaceCommand's.
int RunRaceWith(const RaceArgs& args, content::RaceView* view, bool byHand);

// Adds the sub-command to app; RunRaceCommand runs it once app has parsed it.
CLI::App* AddRaceCommand(CLI::App& app);
// cli::kOk for a race that finished and was saved, kFailed when it did not finish in time,
// kSaveFailed when the saved data could not be written, kNoWindow when the picture asked for
// could not be drawn or written.
int RunRaceCommand();
