// `runner-race race`: runs one race of the race scene headless, from a start request through the
// opponent search, countdown and race to the result, and saves what a race changes.
#pragma once

#include <CLI/CLI.hpp>

// Adds the sub-command to app; RunRaceCommand runs it once app has parsed it.
CLI::App* AddRaceCommand(CLI::App& app);
// cli::kOk for a race that finished and was saved, kFailed when it did not finish in time,
// kSaveFailed when the saved data could not be written.
int RunRaceCommand();
