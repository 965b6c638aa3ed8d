// The game's command line. `race` runs one race of the race scene headless, from a start request
// through the opponent search, countdown and race to the result, and saves what a race changes
// (app/RaceCommand.cpp); `play` runs it in a window (app/PlayCommand.cpp); `kit` runs one
// character-kit scenario headless (app/KitCommand.cpp); `menu` walks the real menus headless by
// a script (app/MenuCommand.cpp); `jump-paths` simulates a demo map's jump paths for level
// design (app/JumpPathsCommand.cpp).
#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "app/JumpPathsCommand.h"
#include "app/KitCommand.h"
#include "app/MenuCommand.h"
#include "app/PlayCommand.h"
#include "app/RaceCommand.h"

int main(int argc, char** argv) {
  CLI::App app{"runner-race: the racing game, run headless or in a window"};
  app.require_subcommand(1);

  CLI::App* race = AddRaceCommand(app);
  CLI::App* play = AddPlayCommand(app);
  CLI::App* kit = AddKitCommand(app);
  CLI::App* menu = AddMenuCommand(app);
  CLI::App* jumpPaths = AddJumpPathsCommand(app);

  // Every sub-command's bad options end here: one line and exit code 2.
  if (const auto done = cli::Parse(app, argc, argv)) return *done;
  if (kit->parsed()) return RunKitCommand();
  if (jumpPaths->parsed()) return RunJumpPathsCommand();
  if (race->parsed()) return RunRaceCommand();
  if (play->parsed()) return RunPlayCommand();
  if (menu->parsed()) return RunMenuCommand();
  return 0;
}
