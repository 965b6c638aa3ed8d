// What every sub-command of `runner-race` shares: the exit codes and the one parse step that
// turns any bad option into one line on the error stream and exit code 2.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>

namespace cli {

// Exit codes of the program, listed in the README.
enum ExitCode : int {
  kOk = 0,
  kFailed = 1,      // the command ran and its outcome was a failure (a race that did not finish)
  kBadOptions = 2,  // an option, argument or sub-command the command line does not take
  kSaveFailed = 3,  // the saved data could not be written
  kNoWindow = 4,    // no window could be opened, or the picture asked for was not written
};

// Parses the command line. Returns the exit code when the program is done (help shown: 0; a bad
// option: kBadOptions after one line on stderr); nothing when the chosen sub-command should run.
std::optional<int> Parse(CLI::App& app, int argc, char** argv);

// A check for numbers that must be finite and within [min, max]; its message names the range in
// plain figures.
CLI::Validator FiniteRange(double min, double max, bool minExcluded = false);
// A check refusing an empty text (an empty folder name would silently mean the default one).
CLI::Validator NonEmpty();

}  // namespace cli
