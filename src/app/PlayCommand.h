// `runner-race play`: the race in a window, played with the mouse, a touch screen or Space.
// It starts a race at once (the main menu is not built yet). With --screenshot the window is
// hidden and one frame is written as a PNG, as for `race`.
#pragma once

#include <CLI/CLI.hpp>

// Adds the sub-command to app; RunPlayCommand runs it once app has parsed it.
CLI::App* AddPlayCommand(CLI::App& app);
// cli::kOk finished and saved, kFailed not finished (the window closed first, or the time
// limit), kBadOptions, kSaveFailed, kNoWindow (no display, no OpenGL 3.3, or the picture not
// written).
int RunPlayCommand();
