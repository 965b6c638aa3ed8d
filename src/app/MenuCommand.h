// `runner-race menu`: the whole game headless, walked through its real menus by a script (from
// --script or the standard input) that presses, types, toggles and slides what a player could
// reach, and waits in simulated time while the autopilot drives the races. Each step prints the
// panel shown, its texts and its numbered controls.
#pragma once

#include <CLI/CLI.hpp>

// Adds the sub-command to app; RunMenuCommand runs it once app has parsed it.
CLI::App* AddMenuCommand(CLI::App& app);
// cli::kOk after the script's end or `quit`, kFailed when the loading screen never ended or an
// `until` ran out of time, kBadOptions for a bad option or a bad script line (its number and
// reason on the error stream), kSaveFailed when the saved data could not be written.
int RunMenuCommand();
