// The race options, shared by `race`, `play` and the window view that runs their races.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
