#include "app/RaceCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/WindowView.h"
#include "content/DemoMaps.h"
#include "content/RaceRun.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

constexpr int kMaxRacers = 30;
constexpr float kDefaultMaxSeconds = 1800;
constexpr float kMaxMaxSeconds = 86400;  // a simulated day; the frame count stays in range

struct RaceCommandArgs {
  RaceArgs race;
  ScreenshotArgs shot;
};

RaceCommandArgs& Args() {
  static RaceCommandArgs args;
  return args;
}

}  // namespace

bool ParseTaps(const std::string& text, std::vector<float>& out) {
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t end = text.find(',', begin);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(begin, end - begin);
    begin = end + 1;
    entry.erase(0, entry.find_first_not_of(" \t"));
    entry.erase(entry.find_last_not_of(" \t") + 1);
    if (entry.empty() && text.find_first_not_of(" \t,") == std::string::npos) continue;
    float value = 0;
    const auto [ptr, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    if (entry.empty() || ec != std::errc() || ptr != entry.data() + entry.size() || !(value >= 0))
      return false;
    out.push_back(value);
  }
  std::sort(out.begin(), out.end());
  return true;
}

void AddRaceOptions(CLI::App& c, RaceArgs& a) {
  c.add_option("--mode", a.mode, "battleRoyale or fixedLap (default: the tunable values' mode)")
      ->check(CLI::IsMember({"battleRoyale", "fixedLap"}));
  c.add_option("--racers", a.racers,
               "racers in the race, the player's included (default: the mode's own count)")
      ->check(CLI::Range(1, kMaxRacers));
  c.add_option("--map", a.map, "demo map number (default: the next map of the map order)")
      ->check(CLI::Range(1, content::kDemoMapCount));
  c.add_option("--seed", a.seed, "seed of every random draw (default: a fresh one, printed)");
  c.add_option(
       "--data-dir", a.dataDir,
       "folder of the saved data (default: " + engine::Prefs::DefaultDirectory().string() + ")")
      ->check(cli::NonEmpty());
  c.add_option("--taps", a.taps,
               "the player's taps, in seconds after the countdown, such as \"0.8,2.5\" "
               "(default: an autopilot taps where the AI brain would)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            std::vector<float> times;
            return ParseTaps(text, times) ? std::string()
                                          : "expected times in seconds >= 0, such as \"1.2,3\"";
          },
          "TIMES"));
  c.add_option("--max-seconds", a.maxSeconds,
               "give up when the race has not finished after this many simulated seconds")
      ->check(cli::FiniteRange(0, kMaxMaxSeconds, true))
      ->default_val(kDefaultMaxSeconds);
  c.add_flag("--verbose", a.verbose, "show the game's log on the error stream");
  c.add_flag("--ui", a.ui,
             "also print each panel switch and each change of a text shown on the interface, and "
             "end with the texts of the panel shown last (the finish panel after a race)");
  c.add_option("--world-record", a.worldRecord,
               "race demo map MAP alone against its world record, started from its card on the "
               "world-record screens; prints the result view and keeps a better time")
      ->option_text("MAP")
      ->check(CLI::Range(1, content::kDemoMapCount))
      ->excludes("--mode")
      ->excludes("--racers")
      ->excludes("--map");
}

void AddScreenshotOptions(CLI::App& c, ScreenshotArgs& a) {
  CLI::Option* file =
      c.add_option("--screenshot", a.file,
                   "draw frame --frames offscreen (no visible window) and write it to "
                   "this PNG file")
          ->check(cli::NonEmpty());
  CLI::Option* frames =
      c.add_option("--frames", a.frame,
                   "the frame --screenshot draws, counted from the start request (50 frames a "
                   "second of game time)")
          ->check(cli::AtLeast(1));
  file->needs(frames);
  frames->needs(file);
}

CLI::App* AddRaceCommand(CLI::App& app) {
  CLI::App* race = app.add_subcommand(
      "race",
      "Runs one race headless: start request, opponent search, countdown and race to the result. "
      "Prints the countdown, every lap, elimination and finish, the leaderboard, and the saved "
      "gold, season, stage and AI level, which carry over to the next run.");
  AddRaceOptions(*race, Args().race);
  AddScreenshotOptions(*race, Args().shot);
  return race;
}

int RunRaceCommand() {
  const RaceCommandArgs& a = Args();
  if (a.shot.file.empty()) return RunRaceWith(a.race, nullptr, false);
  return RunWithPicture(a.race, a.shot, kDefaultWindowSize, false);
}

int RunRaceWith(const RaceArgs& o, content::RaceView* view, bool byHand) {
  engine::Log::SetEchoToStderr(o.verbose);
  content::RaceOptions options;
  if (o.mode == "battleRoyale") options.mode = GameMode::battleRoyale;
  if (o.mode == "fixedLap") options.mode = GameMode::fixedLap;
  options.racers = o.racers;
  options.mapId = o.map;
  options.seed = o.seed ? *o.seed : std::random_device{}();
  options.maxSeconds = o.maxSeconds;
  options.ui = o.ui;
  options.worldRecordMap = o.worldRecord;
  options.view = view;
  if (o.taps) {
    std::vector<float> times;
    ParseTaps(*o.taps, times);  // checked when parsed
    options.taps = std::move(times);
  } else if (byHand) {
    options.taps = std::vector<float>{};
  }

  // A save that cannot be read is always told, never only in the log.
  cli::OpenSavedData("race", o.dataDir, o.verbose);
  std::printf("saved data: %s\n", engine::Prefs::FilePath().string().c_str());
  std::printf("seed %u, %s\n", options.seed,
              o.taps   ? "scripted taps"
              : byHand ? "your taps (mouse, touch or Space)"
                       : "autopilot taps where the AI would");
  std::fflush(stdout);

  const content::RaceResult result = content::RunRace(options, [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  for (const std::string& line : content::SummaryLines(result)) std::printf("%s\n", line.c_str());
  std::fflush(stdout);

  if (!cli::SaveData("race", o.verbose)) return cli::kSaveFailed;
  std::printf("%s\n", content::SavedLine(result).c_str());
  for (const std::string& line : content::ShownPanelLines(result))
    std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  if (!result.finished) {
    std::fprintf(stderr, "runner-race race: %s\n", result.failure.c_str());
    return cli::kFailed;
  }
  return cli::kOk;
}
