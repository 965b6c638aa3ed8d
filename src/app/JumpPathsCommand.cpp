/*
 * Checks the options as they are parsed, simulates the jump paths of one map, prints the lines as
 * they arrive and writes the paths out as JSON and, if asked, as a drawing. Adding the command
 * ties its options to one shared set of arguments, which the run reads after the parse. Both files
 * come from the same result, and a run that is refused writes neither.
 */
#include "app/JumpPathsCommand.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "content/design/JumpPaths.h"
#include "content/maps/DemoMaps.h"
#include "engine/core/Files.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace {

// An unset out means a file name made from the map number, an unset svg means no drawing, and from
// stays as text that the parse has already checked.
struct JumpPathsArgs {
  int map = 0;
  std::optional<std::string> out;
  std::optional<std::string> svg;
  std::optional<std::string> from;
  std::string direction = "right";
  float doubleJumpRange = 0.5f;
};

JumpPathsArgs& Args() {
  // Static because CLI11 holds references to the fields from the adding of the options until the
  // parse, after AddJumpPathsCommand has returned.
  static JumpPathsArgs args;
  return args;
}

bool ParseNumber(std::string text, float& out) {
  text.erase(0, text.find_first_not_of(" \t"));
  // For a text of blanks alone the line above has emptied it; find_last_not_of then gives npos,
  // npos + 1 wraps to 0, and erase(0) on the empty text removes nothing.
  text.erase(text.find_last_not_of(" \t") + 1);
  // from_chars takes no leading plus, so one is dropped: +3 reads as 3, while ++3 is refused.
  if (!text.empty() && text.front() == '+') text.erase(0, 1);
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() &&
         std::isfinite(out);
}

// "X,Y" with two finite numbers; the message says what is wrong, empty when it is fine.
std::string CheckSpot(const std::string& text) {
  const size_t comma = text.find(',');
  float x = 0, y = 0;
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos ||
      !ParseNumber(text.substr(0, comma), x) || !ParseNumber(text.substr(comma + 1), y))
    return "expected X,Y (two numbers), got \"" + engine::Excerpt(text) + "\"";
  return {};
}

engine::Vector2 ParseSpot(const std::string& text) {
  // Relies on CheckSpot having passed the text, so the results of ParseNumber are not looked at.
  // "4.5, -2" gives x 4.5 and y -2, the blank being trimmed.
  const size_t comma = text.find(',');
  float x = 0, y = 0;
  ParseNumber(text.substr(0, comma), x);
  ParseNumber(text.substr(comma + 1), y);
  return {x, y};
}

bool Write(const std::string& file, const std::string& text, const char* what) {
  std::string error;
  if (engine::WriteFileAtomically(file, text, error)) {
    std::printf("wrote %s %s\n", what, file.c_str());
    return true;
  }
  std::fprintf(stderr, "runner-race jump-paths: cannot write %s %s: %s\n", what,
               engine::Excerpt(file, cli::kShownPathChars).c_str(),
               engine::Excerpt(error, cli::kShownPathChars).c_str());
  return false;
}

}  // namespace

CLI::App* AddJumpPathsCommand(CLI::App& app) {
  JumpPathsArgs& a = Args();
  CLI::App* c = app.add_subcommand(
      "jump-paths",
      "Simulates the jump paths off a demo map's trampolines (from the middle and both edges), "
      "slides, swings, ropes and poles in map order, prints one line per path and each "
      "zipline's ride time, writes the paths as JSON and, with --svg, a side view of the map.");
  c->add_option("--map", a.map, "demo map number")
      ->required()
      ->check(CLI::Range(1, content::kDemoMapCount));
  c->add_option("--out", a.out, "JSON file (default: jump-paths-<map>.json)")
      ->check(cli::NonEmpty());
  c->add_option("--svg", a.svg, "also draw the side view with the paths into this SVG file")
      ->check(cli::NonEmpty());
  c->add_option("--from", a.from,
                "X,Y: also simulate a jump, the double jump off it, a jump-and-climb and a wall "
                "climb from the ground below this spot")
      ->check(CLI::Validator(CheckSpot, "X,Y"));
  c->add_option("--direction", a.direction, "direction of the --from simulations: right or left")
      ->check(CLI::IsMember({"right", "left"}))
      ->default_val("right");
  c->add_option("--double-jump-range", a.doubleJumpRange,
                "where along the jump the double jump starts, as a share of its length")
      ->check(cli::FiniteRange(0, 1))
      ->default_val(0.5f);
  return c;
}

int RunJumpPathsCommand() {
  const JumpPathsArgs& a = Args();
  const std::string out = a.out.value_or(content::DefaultJumpPathsFile(a.map));
  // Compared before anything is simulated, and with the default name filled in: for map 3, --svg
  // jump-paths-3.json clashes even without --out.
  if (a.svg && engine::SameFile(out, *a.svg)) {
    // The side view would silently take the place of the paths.
    std::fprintf(stderr,
                 "runner-race jump-paths: --out and --svg name one file, %s: give each its own\n",
                 engine::Excerpt(*a.svg, cli::kShownPathChars).c_str());
    return cli::kBadOptions;
  }
  const auto began = std::chrono::steady_clock::now();
  content::JumpPathsOptions options;
  options.mapId = a.map;
  if (a.from) options.from = ParseSpot(*a.from);
  options.direction =
      a.direction == "left" ? SimulationDirection::left : SimulationDirection::right;
  options.doubleJumpRange = a.doubleJumpRange;

  // The echo is off because PrintProblems repeats the captured warnings; with both, each would
  // appear twice.
  engine::Log::SetEchoToStderr(false);
  content::JumpPathsResult result;
  cli::PrintProblems("jump-paths", cli::ProblemsOf([&] {
                       result = content::RunJumpPaths(options, [](const std::string& line) {
                         std::printf("%s\n", line.c_str());
                       });
                     }));
  if (!result.ran) {
    std::fprintf(stderr, "runner-race jump-paths: %s\n", result.error.c_str());
    return cli::kBadOptions;
  }

  bool written = Write(out, content::JumpPathsJson(result), "paths");
  // Write stands before && so that the drawing is still attempted when the JSON failed, while one
  // failure is enough to make the result false.
  if (a.svg) written = Write(*a.svg, content::JumpPathsSvg(result), "side view") && written;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("map %d (%s): %zu paths, wall time %.2f s\n", result.map, result.name.c_str(),
              result.paths.size(), seconds);
  return written ? cli::kOk : cli::kFailed;
}
