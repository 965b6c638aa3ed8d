// `runner-race play`: the game in a window from its main menu, played with the mouse, a touch
// screen or Space. With --screenshot the window is hidden and one race's frame is written as a
// PNG, as for `race`; --world-record starts its run at once, as for `race`.
#pragma once

#include <CLI/CLI.hpp>

// Adds the sub-command to app; RunPlayCommand runs it once app has parsed it.
CLI::App* AddPlayCommand(CLI::App& app);
// cli::kOk closed and saved (from the menu; a single race: finished and saved), kFailed not
// finished (a single race: the window closed first, or the time limit), kBadOptions,
// kSaveFailed, kNoWindow (no display, no OpenGL 3.3, or the picture not written).
int RunPlayCommand();
