// `runner-race kit <scenario>`: runs one kit scenario headless and reports what the character did.
#pragma once

#include <CLI/CLI.hpp>

// Adds the sub-command to app; RunKitCommand runs it once app has parsed it.
CLI::App* AddKitCommand(CLI::App& app);
// 0 when the scenario's expectation was met, 1 when not, 2 for a bad scenario or option.
int RunKitCommand();
