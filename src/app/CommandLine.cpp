/*
 * Turns a CLI11 parse into either an exit code or a go-ahead for the chosen sub-command, with a
 * failed parse boiled down to one short line. The validators are attached to options while
 * commands are being added and run inside that parse, so their messages pass through the same
 * shortening. Once a command runs, saved data is opened and later written through wrappers that
 * capture the log and repeat its warnings and errors on the error stream, unless the log is
 * already echoed there.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "content/runs/RaceRun.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace cli {
namespace {

// CLI11 messages may run over lines; the error stream gets one.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// "runner-race race" when the race sub-command was named, else "runner-race".
std::string CommandName(const CLI::App& app) {
  std::string name = "runner-race";
  for (const CLI::App* sub : app.get_subcommands()) name += " " + sub->get_name();
  return name;
}

// A message longer than this names too much: it is cut, whatever it quotes.
constexpr std::size_t kMaxMessageChars = 300;

// CLI11's own messages quote what was given whole: a long value, or one with control
// characters, is cut down in them each time it appears.
std::string CutGiven(std::string what, int argc, char** argv) {
  // For an option written as --name=value the value is listed on its own too, because a message
  // may quote just that part: --size=abc yields both --size=abc and abc.
  std::vector<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    given.push_back(arg);
    const size_t eq = arg.find('=');
    if (arg.rfind("-", 0) == 0 && eq != std::string::npos) given.push_back(arg.substr(eq + 1));
  }
  // Longest first: if a shorter argument that is part of a longer one were replaced before it, the
  // longer one would no longer be found in the message.
  std::sort(given.begin(), given.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& text : given) {
    const std::string shown = engine::Excerpt(text);
    if (shown == text) continue;
    for (size_t at = what.find(text); at != std::string::npos;
         at = what.find(text, at + shown.size()))
      what.replace(at, text.size(), shown);
  }
  return engine::Excerpt(what, kMaxMessageChars);
}

std::string Figure(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
  // Help and version requests derive from ParseError as well, so their handlers must come first;
  // after the general one, --help would end as a bad option.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::string what = OneLine(e.what());
    // A missing required option raises the same exception, for example jump-paths without --map.
    // There a sub-command has been parsed, so CLI11's own text is kept.
    if (dynamic_cast<const CLI::RequiredError*>(&e) && app.get_subcommands().empty()) {
      // No sub-command named: say which there are, and what was given instead.
      std::string names;
      // With an empty filter get_subcommands lists the declared sub-commands; without an argument,
      // as above, it lists those parsed.
      for (const CLI::App* sub : app.get_subcommands({}))
        names += (names.empty() ? "" : ", ") + sub->get_name();
      const char* given = nullptr;
      for (int i = 1; i < argc && !given; ++i)
        if (argv[i][0] != '-') given = argv[i];
      what =
          given ? "no command is named \"" + engine::Excerpt(given) + "\" (commands: " + names + ")"
                : "name a command: " + names;
    }
    what = CutGiven(std::move(what), argc, argv);
    std::fprintf(stderr, "%s: %s (--help shows the options)\n", CommandName(app).c_str(),
                 what.c_str());
    return kBadOptions;
  }
  return std::nullopt;
}

CLI::Validator FiniteRange(double min, double max, bool minExcluded) {
  const std::string range = minExcluded ? "above " + Figure(min) + " and at most " + Figure(max)
                                        : "from " + Figure(min) + " to " + Figure(max);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        double v = 0;
        // from_chars stops at the first character it cannot use, so 0.5x leaves ptr short of the
        // end and is refused. It does read inf and nan, and nan compares false with both bounds,
        // so isfinite is needed to stop it.
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        const bool number = ec == std::errc() && ptr == text.data() + text.size();
        // Checked as the float option will hold it: 1e-50 is above 0, but its float is 0.
        const float held = static_cast<float>(v);
        if (!number || !std::isfinite(v) || v < min || (minExcluded && !(held > min)) || v > max)
          return "expected a number " + range + ", got \"" + engine::Excerpt(text) + "\"";
        return {};
      },
      "NUMBER " + range);
}

CLI::Validator AtLeast(int min) {
  const std::string rule = "a whole number of at least " + std::to_string(min);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        long long v = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || ptr != text.data() + text.size() || v < min)
          return "expected " + rule + ", got \"" + engine::Excerpt(text) + "\"";
        return {};
      },
      "INTEGER >= " + std::to_string(min));
}

CLI::Validator NonEmpty() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // CLI11 takes an empty result as acceptance and other text as the reason for refusal.
        return text.empty() ? std::string("expected a name, got an empty text") : std::string();
      },
      "TEXT");
}

std::vector<std::string> ProblemsOf(const std::function<void()>& step) {
  // The capture has to exist before step runs, and the lines come back after step has ended, so
  // callers print them late.
  engine::LogCapture capture;
  step();
  std::vector<std::string> out;
  for (const engine::LogLine& line : capture.Lines())
    if (line.level != engine::LogLevel::Info) out.push_back(line.text);
  return out;
}

void PrintProblems(std::string_view command, const std::vector<std::string>& lines) {
  const std::string name(command);
  for (const std::string& line : lines)
    std::fprintf(stderr, "runner-race %s: %s\n", name.c_str(), line.c_str());
}

void OpenSavedData(std::string_view command, const std::optional<std::string>& dataDir,
                   bool verbose) {
  // Said while it waits, not once the save is over.
  engine::Prefs::SetWaitNotice([name = std::string(command)](const std::string& notice) {
    // name is the callback's own copy, since the callback stays set after this function returns
    // and the viewed text may be gone by then.
    std::fprintf(stderr, "runner-race %s: %s\n", name.c_str(), notice.c_str());
  });
  const auto opening = ProblemsOf([&] {
    engine::Prefs::Open(dataDir ? std::filesystem::path(*dataDir)
                                : engine::Prefs::DefaultDirectory());
  });
  if (!verbose) PrintProblems(command, opening);
}

bool SaveData(std::string_view command, bool verbose) {
  bool saved = false;
  const auto saving = ProblemsOf([&] { saved = engine::Prefs::Save(); });
  // A save also tells what another run changed too, which is never only in the log.
  if (!verbose) PrintProblems(command, saving);
  if (saved) return true;
  std::fprintf(stderr, "runner-race %s: the saved data could not be written to %s\n",
               std::string(command).c_str(),
               engine::Excerpt(engine::Prefs::FilePath().string(), kShownPathChars).c_str());
  return false;
}

bool SaveDataAndShow(std::string_view command, bool verbose, std::string& shown) {
  // Read before saving, so that a change of version afterwards shows what the save itself took in;
  // with no change, or a failed save, shown keeps its text.
  const std::uint64_t view = engine::Prefs::ViewVersion();
  if (!SaveData(command, verbose)) return false;
  if (engine::Prefs::ViewVersion() != view) shown = content::StoredSavedLine();
  return true;
}

}  // namespace cli
