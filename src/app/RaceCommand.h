// `runner-race race`: runs one race of the race scene headless, from a start request through the
// opponent search, countdown and race to the result, and saves what a race changes;
// `--screenshot` also draws one frame offscreen. The options and the run are shared with `play`
// (app/PlayCommand.h).
#pragma once

#include <CLI/CLI.hpp>

#include "app/RaceOptions.h"
#include "content/runs/RaceRun.h"

// Runs the race with its options, prints its lines and the summary, saves what it changed.
// `byHand`: without --taps nobody but the person at the window taps for the player's runner.
// Exit codes as RunRaceCommand's.
int RunRaceWith(const RaceArgs& args, content::RaceView* view, bool byHand);

// Adds the sub-command to app; RunRaceCommand runs it once app has parsed it.
CLI::App* AddRaceCommand(CLI::App& app);
// cli::kOk for a race that finished and was saved, kFailed when it did not finish in time,
// kSaveFailed when the saved data could not be written, kNoWindow when the picture asked for
// could not be drawn or written.
int RunRaceCommand();
