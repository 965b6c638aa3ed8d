// What every sub-command of `runner-race` shares: the exit codes and the one parse step that
// turns any bad option into one line on the error stream and exit code 2.
#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Exit codes of the program, listed in the README.
enum ExitCode : int {
  kOk = 0,
  kFailed = 1,      // the command ran and its outcome was a failure (a race that did not finish)
  kBadOptions = 2,  // an option, argument or sub-command the command line does not take
  kSaveFailed = 3,  // the saved data could not be written
  kNoWindow = 4,    // no window could be opened, or the picture asked for was not written
};

// A file or folder name in an error: long enough for a real path, short enough for one line.
inline constexpr std::size_t kShownPathChars = 200;

// Parses the command line. Returns the exit code when the program is done (help shown: 0; a bad
// option: kBadOptions after one line on stderr); nothing when the chosen sub-command should run.
std::optional<int> Parse(CLI::App& app, int argc, char** argv);

// A check for float options that must be finite and within [min, max] (above min when it is
// excluded, as the float holds the value); its message names the range in plain figures.
CLI::Validator FiniteRange(double min, double max, bool minExcluded = false);
// A check for whole numbers of at least min; its message says so in those words.
CLI::Validator AtLeast(int min);
// A check refusing an empty text (an empty folder name would silently mean the default one).
CLI::Validator NonEmpty();

// Log lines of warning or error level written while `step` ran.
std::vector<std::string> ProblemsOf(const std::function<void()>& step);
// Each line on the error stream as "runner-race <command>: <line>".
void PrintProblems(std::string_view command, const std::vector<std::string>& lines);
// Opens the saved data in dataDir (default: the usual folder). A save that cannot be read is
// always told on the error stream; with verbose the echoed log has said it already.
void OpenSavedData(std::string_view command, const std::optional<std::string>& dataDir,
                   bool verbose);
// Writes the saved data; when it cannot, says why on the error stream and returns false. What
// the save warned of (a key another run changed too) is told on the error stream either way.
bool SaveData(std::string_view command, bool verbose);
// SaveData; when the save took in what other runs saved, `shown` (the run's saved line) becomes
// the line of the file as written.
bool SaveDataAndShow(std::string_view command, bool verbose, std::string& shown);

}  // namespace cli
