/*
 * Runs one race from the parsed command-line options and turns its outcome into printed lines and
 * an exit code. AddRaceCommand binds the options to one static struct, which RunRaceCommand reads
 * back, so the command line has to be parsed between the two calls. RunRaceCommand only chooses
 * whether a hidden window watches the race; RunRaceWith does the work for either case. It opens
 * the saved data before the race and writes it afterwards, before it judges whether the race
 * finished.
 */
#include "app/RaceCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/WindowView.h"
#include "content/maps/DemoMaps.h"
#include "content/runs/RaceRun.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

struct RaceCommandArgs {
  RaceArgs race;
  ScreenshotArgs shot;
};

// Static because the option parser keeps references to these fields and fills them after
// AddRaceCommand has returned.
RaceCommandArgs& Args() {
  static RaceCommandArgs args;
  return args;
}

}  // namespace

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
  return RunWithPicture(a.shot, kDefaultWindowSize,
                        [&](content::RaceView& view) { return RunRaceWith(a.race, &view, false); });
}

int RunRaceWith(const RaceArgs& o, content::RaceView* view, bool byHand) {
  engine::Log::SetEchoToStderr(o.verbose);
  content::RaceOptions options;
  // Any other text, the empty default included, leaves the mode that RaceOptions starts with.
  if (o.mode == "battleRoyale") options.mode = GameMode::battleRoyale;
  if (o.mode == "fixedLap") options.mode = GameMode::fixedLap;
  options.racers = o.racers;
  options.mapId = o.map;
  // Tests whether a seed was given, not its value, so `--seed 0` is used as 0 and not replaced by
  // a random one.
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
    // An empty list is not the same as no list: left unset, the options stand for the autopilot,
    // as the line printed below says.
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

  // The file as written, with what other runs saved too.
  std::string saved = content::SavedLine(result);
  // Saving comes before the check of result.finished, so a race that ran out of time is still
  // saved, and a failed save decides the exit code even then.
  if (!cli::SaveDataAndShow("race", o.verbose, saved)) return cli::kSaveFailed;
  std::printf("%s\n", saved.c_str());
  for (const std::string& line : content::ShownPanelLines(result))
    std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  if (!result.finished) {
    std::fprintf(stderr, "runner-race race: %s\n", result.failure.c_str());
    return cli::kFailed;
  }
  return cli::kOk;
}
