/*
 * Looks up a character-kit scenario by name, runs it with the overrides given on the command line
 * and turns the outcome into an exit code. The options are bound to one shared object when the
 * command is added, filled by the parse and read by the run. What the run reports goes to standard
 * output line by line, while refusals go to the error stream.
 */
#include "app/KitCommand.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "kit/course/Run.h"

namespace {

// An empty scenario means none was named. input and seconds stay unset unless given, which leaves
// the scenario's own values in force.
struct KitCommandOptions {
  std::string scenario;
  bool list = false;
  std::optional<std::string> input;
  std::optional<float> seconds;
  int stepsPerFrame = 1;
  bool verbose = false;
};

KitCommandOptions& Options() {
  static KitCommandOptions options;
  return options;
}

void PrintList() {
  for (const content::KitScenario& s : content::KitScenarios()) {
    // %-22s pads the name to 22 columns; the two lines below print an empty text in that width, so
    // they are indented under the description.
    std::printf("%-22s %s (area %s, %.2f s)\n", s.name.c_str(), s.description.c_str(),
                s.area.c_str(), s.seconds);
    std::printf("%-22s   input: %s\n", "", s.input.empty() ? "(none)" : s.input.c_str());
    std::printf("%-22s   expects: %s\n", "", s.expectation.c_str());
  }
}

}  // namespace

CLI::App* AddKitCommand(CLI::App& app) {
  KitCommandOptions& o = Options();
  CLI::App* kit = app.add_subcommand(
      "kit",
      "Runs a character-kit scenario headless in 0.02 s physics steps: prints the watched fields' "
      "start "
      "values, each change as \"[  t.tt] Component.field old -> new\", each cross-fade and kit "
      "log line, then where the character ended and whether the scenario's expectation was met.");
  // Not marked as required, so that kit --list parses without a scenario; RunKitCommand asks for
  // one itself.
  kit->add_option("scenario", o.scenario, "the scenario to run (see --list)");
  kit->add_flag("--list", o.list, "list the scenarios and exit");
  kit->add_option("--input", o.input,
                  "input script replacing the scenario's: \"T:Name=V,T:Name,T:Name+,T:Name-\" "
                  "(T seconds; axis Name held at V; button or key pressed for one frame, held, "
                  "let go; keys by their KeyCode names)")
      ->check(CLI::Validator(
          [](std::string& text) {
            // The parsed events are thrown away: this checks the script at parse time, and the run
            // is handed the text.
            std::vector<content::KitInputEvent> events;
            std::string error;
            return content::ParseKitInput(text, events, error) ? std::string() : error;
          },
          "SCRIPT"));
  kit->add_option("--seconds", o.seconds, "length of the run (default: the scenario's)")
      ->check(cli::FiniteRange(0, content::kMaxKitSeconds));
  kit->add_option("--steps-per-frame", o.stepsPerFrame,
                  "0.02 s physics steps in each frame, 1 or 2: a frame lasts as long as its "
                  "steps, so 2 runs the same seconds in half the frames (per-frame code, such as "
                  "the input script's reading, runs every other step)")
      ->check(CLI::Range(1, 2))
      ->default_val(1);
  kit->add_flag("--verbose", o.verbose,
                "also print the character's position after every frame and echo the log to the "
                "error stream");
  return kit;
}

int RunKitCommand() {
  const KitCommandOptions& o = Options();
  // --list wins over a scenario named beside it, and nothing is run.
  if (o.list) {
    PrintList();
    return 0;
  }
  if (o.scenario.empty()) {
    std::fprintf(stderr, "runner-race kit: name a scenario (runner-race kit --list shows them)\n");
    return 2;
  }
  const content::KitScenario* scenario = content::FindKitScenario(o.scenario);
  if (scenario == nullptr) {
    std::fprintf(stderr,
                 "runner-race kit: no scenario is named \"%s\" (runner-race kit --list shows "
                 "them)\n",
                 engine::Excerpt(o.scenario).c_str());
    return 2;
  }
  engine::Log::SetEchoToStderr(o.verbose);
  content::KitRunOptions options;
  options.input = o.input;
  options.seconds = o.seconds;
  options.stepsPerFrame = o.stepsPerFrame;
  options.verbose = o.verbose;
  // The scenario line comes with the run's first line: a run refused prints nothing on stdout.
  bool named = false;
  const content::KitRunResult result =
      content::RunKitScenario(*scenario, options, [&](const std::string& line) {
        if (!named)
          std::printf("kit scenario %s: %s\n", scenario->name.c_str(),
                      scenario->description.c_str());
        named = true;
        std::printf("%s\n", line.c_str());
      });
  // Empties the buffer so that the run's lines come ahead of the error text when both streams go
  // to one place.
  std::fflush(stdout);
  // A refused run has no verdict, so ran is tested before met: refused gives 2, run but not met
  // gives 1.
  if (!result.ran) {
    std::fprintf(stderr, "runner-race kit: %s\n", result.error.c_str());
    return 2;
  }
  return result.met ? 0 : 1;
}
