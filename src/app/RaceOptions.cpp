/*
 * Declares the race and screenshot options on a sub-command and checks their values while the
 * command line is parsed. Each option writes straight into the caller's RaceArgs or
 * ScreenshotArgs, which must therefore outlive the parse. ParseTaps serves twice: here as the
 * check of the taps text, and again for the code that starts a race, because the arguments keep
 * the text and not the times.
 */
#include "app/RaceOptions.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "content/maps/DemoMaps.h"
#include "engine/core/Prefs.h"

namespace {

constexpr int kMaxRacers = 30;
constexpr float kDefaultMaxSeconds = 1800;
constexpr float kMaxMaxSeconds = 86400;  // a simulated day; the frame count stays in range

}  // namespace

// Appends to out and then sorts all of it, so a caller passes an empty vector to get just this
// text's times. On false, the entries read before the bad one stay in out, unsorted.
bool ParseTaps(const std::string& text, std::vector<float>& out) {
  size_t begin = 0;
  // The `<=` lets a trailing comma produce one last empty entry: for "1," begin becomes 2, equal
  // to the size, and the empty entry is refused. With `<` the comma would pass unnoticed.
  while (begin <= text.size()) {
    size_t end = text.find(',', begin);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(begin, end - begin);
    begin = end + 1;
    // For a blank entry the search gives npos and everything is erased; the next line then gets
    // npos + 1, which wraps to 0, and erases nothing more.
    entry.erase(0, entry.find_first_not_of(" \t"));
    entry.erase(entry.find_last_not_of(" \t") + 1);
    // A text of only blanks and commas is valid and means no taps at all. An empty entry beside a
    // real one, as in "1,,2", falls through to the refusal below.
    if (entry.empty() && text.find_first_not_of(" \t,") == std::string::npos) continue;
    float value = 0;
    const auto [ptr, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    // The end pointer check refuses leftovers such as the "s" of "1.5s". Written as !(value >= 0),
    // the test refuses NaN as well as negative numbers.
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
  // The range starts at 1, so the 0 that RaceArgs starts with can only mean that the option was
  // not given. The same holds for --map and --world-record.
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
            // The times are thrown away here; an empty string is how a CLI11 validator reports
            // success.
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
  // excludes() looks the other options up by name, so --mode, --racers and --map must already have
  // been added above.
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
  // Each option needs the other, so they come as a pair or not at all. The links are set last
  // because both options must exist first.
  file->needs(frames);
  frames->needs(file);
}
