// `runner-race jump-paths`: the jump paths of a demo map's trampolines, slides, swings, ropes and
// poles (and, with --from, of a jump, double jump, jump-and-climb and wall climb from a spot),
// printed, written as JSON and, with --svg, drawn as a side view of the map.
#pragma once

#include <CLI/CLI.hpp>

// Adds the sub-command to app; RunJumpPathsCommand runs it once app has parsed it.
CLI::App* AddJumpPathsCommand(CLI::App& app);
// cli::kOk when every file was written, kFailed (with the reason) when one could not be.
int RunJumpPathsCommand();
