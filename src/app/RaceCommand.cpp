#include "app/RaceCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "content/DemoMaps.h"
#include "content/RaceRun.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

constexpr int kMaxRacers = 30;
constexpr float kDefaultMaxSeconds = 1800;
constexpr float kMaxMaxSeconds = 86400;  // a simulated day; the frame count stays in range

struct RaceCommandOptions {
  std::string mode;
  int racers = 0;
  int map = 0;
  std::optional<uint32_t> seed;
  std::optional<std::string> dataDir;
  std::optional<std::string> taps;
  float maxSeconds = kDefaultMaxSeconds;
  bool verbose = false;
  bool ui = false;
};

RaceCommandOptions& Options() {
  static RaceCommandOptions options;
  return options;
}

// "1.5, 3,4.25" -> {1.5, 3, 4.25}, ascending; false on an entry that is not a time >= 0.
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

// Log lines of warning or error level written while `step` ran, for the error stream.
template <class Step>
std::vector<std::string> ProblemsOf(Step step) {
  engine::LogCapture capture;
  step();
  std::vector<std::string> out;
  for (const engine::LogLine& line : capture.Lines())
    if (line.level != engine::LogLevel::Info) out.push_back(line.text);
  return out;
}

void PrintProblems(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    std::fprintf(stderr, "runner-race race: %s\n", line.c_str());
}

}  // namespace

CLI::App* AddRaceCommand(CLI::App& app) {
  RaceCommandOptions& o = Options();
  CLI::App* race = app.add_subcommand(
      "race",
      "Runs one race headless: start request, opponent search, countdown and race to the result. "
      "Prints the countdown, every lap, elimination and finish, the leaderboard, and the saved "
      "gold, season, stage and AI level, which carry over to the next run.");
  race->add_option("--mode", o.mode, "battleRoyale or fixedLap (default: the tunable values' mode)")
      ->check(CLI::IsMember({"battleRoyale", "fixedLap"}));
  race->add_option("--racers", o.racers,
                   "racers in the race, the player's included (default: the mode's own count)")
      ->check(CLI::Range(1, kMaxRacers));
  race->add_option("--map", o.map, "demo map number (default: the next map of the map order)")
      ->check(CLI::Range(1, content::kDemoMapCount));
  race->add_option("--seed", o.seed, "seed of every random draw (default: a fresh one, printed)");
  race->add_option(
          "--data-dir", o.dataDir,
          "folder of the saved data (default: " + engine::Prefs::DefaultDirectory().string() + ")")
      ->check(cli::NonEmpty());
  race->add_option("--taps", o.taps,
                   "the player's taps, in seconds after the countdown, such as \"0.8,2.5\" "
                   "(default: an autopilot taps where the AI brain would)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            std::vector<float> times;
            return ParseTaps(text, times) ? std::string()
                                          : "expected times in seconds >= 0, such as \"1.2,3\"";
          },
          "TIMES"));
  race->add_option("--max-seconds", o.maxSeconds,
                   "give up when the race has not finished after this many simulated seconds")
      ->check(cli::FiniteRange(0, kMaxMaxSeconds, true))
      ->default_val(kDefaultMaxSeconds);
  race->add_flag("--verbose", o.verbose, "show the game's log on the error stream");
  race->add_flag("--ui", o.ui,
                 "also print each panel switch and each change of a text shown on the interface");
  return race;
}

int RunRaceCommand() {
  const RaceCommandOptions& o = Options();
  engine::Log::SetEchoToStderr(o.verbose);
  content::RaceOptions options;
  if (o.mode == "battleRoyale") options.mode = GameMode::battleRoyale;
  if (o.mode == "fixedLap") options.mode = GameMode::fixedLap;
  options.racers = o.racers;
  options.mapId = o.map;
  options.seed = o.seed ? *o.seed : std::random_device{}();
  options.maxSeconds = o.maxSeconds;
  options.ui = o.ui;
  if (o.taps) {
    std::vector<float> times;
    ParseTaps(*o.taps, times);  // checked when parsed
    options.taps = std::move(times);
  }

  // A save that cannot be read is always told, never only in the log.
  const auto opening = ProblemsOf([&] {
    engine::Prefs::Open(o.dataDir ? std::filesystem::path(*o.dataDir)
                                  : engine::Prefs::DefaultDirectory());
  });
  if (!o.verbose) PrintProblems(opening);
  std::printf("saved data: %s\n", engine::Prefs::FilePath().string().c_str());
  std::printf("seed %u, %s\n", options.seed,
              options.taps ? "scripted taps" : "autopilot taps where the AI would");
  std::fflush(stdout);

  const content::RaceResult result = content::RunRace(options, [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  for (const std::string& line : content::SummaryLines(result)) std::printf("%s\n", line.c_str());
  std::fflush(stdout);

  bool saved = false;
  const auto saving = ProblemsOf([&] { saved = engine::Prefs::Save(); });
  if (!saved) {
    if (!o.verbose) PrintProblems(saving);
    std::fprintf(stderr, "runner-race race: the saved data could not be written to %s\n",
                 engine::Prefs::FilePath().string().c_str());
    return cli::kSaveFailed;
  }
  std::printf("%s\n", content::SavedLine(result).c_str());
  std::fflush(stdout);
  if (!result.finished) {
    std::fprintf(stderr, "runner-race race: %s\n", result.failure.c_str());
    return cli::kFailed;
  }
  return cli::kOk;
}
