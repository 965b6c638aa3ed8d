// The game's command line. `race` runs one race of the race scene headless, from a start request
// through the opponent search, countdown and race to the result, and saves what a race changes;
// `kit` runs one character-kit scenario headless (app/KitCommand.cpp).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/KitCommand.h"
#include "content/DemoMaps.h"
#include "content/RaceRun.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

constexpr int kMaxRacers = 30;
constexpr float kDefaultMaxSeconds = 1800;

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

int RunRaceCommand(const std::string& mode, int racers, int map, std::optional<uint32_t> seed,
                   const std::string& dataDir, const std::string& taps, float maxSeconds,
                   bool verbose) {
  engine::Log::SetEchoToStderr(verbose);
  content::RaceOptions options;
  if (mode == "battleRoyale") options.mode = GameMode::battleRoyale;
  if (mode == "fixedLap") options.mode = GameMode::fixedLap;
  options.racers = racers;
  options.mapId = map;
  options.seed = seed ? *seed : std::random_device{}();
  options.maxSeconds = maxSeconds;
  if (!taps.empty()) {
    std::vector<float> times;
    if (!ParseTaps(taps, times)) {
      std::fprintf(stderr, "runner-race: --taps wants times in seconds >= 0, such as \"1.2,3\"\n");
      return 2;
    }
    options.taps = std::move(times);
  }

  engine::Prefs::Open(dataDir.empty() ? engine::Prefs::DefaultDirectory()
                                      : std::filesystem::path(dataDir));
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
  if (!engine::Prefs::Save())
    std::fprintf(stderr, "runner-race: the saved data could not be written to %s\n",
                 engine::Prefs::FilePath().string().c_str());
  if (!result.finished) {
    std::fprintf(stderr, "runner-race: %s\n", result.failure.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"runner-race: the racing game, run headless"};
  app.require_subcommand(1);

  CLI::App* race = app.add_subcommand(
      "race",
      "Runs one race headless: start request, opponent search, countdown and race to the result. "
      "Prints the countdown, every lap, elimination and finish, the leaderboard, and the saved "
      "gold, season, stage and AI level, which carry over to the next run.");
  std::string mode;
  int racers = 0;
  int map = 0;
  std::optional<uint32_t> seed;
  std::string dataDir;
  std::string taps;
  float maxSeconds = kDefaultMaxSeconds;
  bool verbose = false;
  race->add_option("--mode", mode, "battleRoyale or fixedLap (default: the tunable values' mode)")
      ->check(CLI::IsMember({"battleRoyale", "fixedLap"}));
  race->add_option("--racers", racers,
                   "racers in the race, the player's included (default: the "
                   "mode's own count)")
      ->check(CLI::Range(1, kMaxRacers));
  race->add_option("--map", map, "demo map number (default: the next map of the map order)")
      ->check(CLI::Range(1, content::kDemoMapCount));
  race->add_option("--seed", seed, "seed of every random draw (default: a fresh one, printed)");
  race->add_option(
      "--data-dir", dataDir,
      "folder of the saved data (default: " + engine::Prefs::DefaultDirectory().string() + ")");
  race->add_option("--taps", taps,
                   "the player's taps, in seconds after the countdown, such as \"0.8,2.5\" "
                   "(default: an autopilot taps where the AI brain would)");
  race->add_option("--max-seconds", maxSeconds,
                   "give up when the race has not finished after this many simulated seconds")
      ->check(CLI::PositiveNumber)
      ->default_val(kDefaultMaxSeconds);
  race->add_flag("--verbose", verbose, "show the game's log on the error stream");

  CLI::App* kit = AddKitCommand(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and the like exit 0; every bad option exits 2, as the README says.
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (kit->parsed()) return RunKitCommand();
  if (race->parsed())
    return RunRaceCommand(mode, racers, map, seed, dataDir, taps, maxSeconds, verbose);
  return 0;
}
