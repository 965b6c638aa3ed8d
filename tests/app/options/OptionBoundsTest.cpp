// Every bounded option of every command at its edges, where the command line is parsed: an
// included bound is taken, an excluded one and one step past an included one are refused. Only
// the parse runs, so a bound such as a simulated day starts nothing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/JumpPathsCommand.h"
#include "app/KitCommand.h"
#include "app/MenuCommand.h"
#include "app/PlayCommand.h"
#include "app/RaceCommand.h"

namespace {

// What the program's parse step says of the line: true when the command would run.
bool Taken(const std::string& line) {
  CLI::App app{"runner-race"};
  app.require_subcommand(1);
  AddRaceCommand(app);
  AddPlayCommand(app);
  AddKitCommand(app);
  AddMenuCommand(app);
  AddJumpPathsCommand(app);
  std::vector<std::string> words{"runner-race"};
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  const std::optional<int> done = cli::Parse(app, static_cast<int>(argv.size()), argv.data());
  if (done) {
    EXPECT_EQ(*done, cli::kBadOptions) << line;
  }
  return !done;
}

TEST(OptionBounds, EachBoundIsTakenOrRefusedAsTheHelpSays) {
  const struct Case {
    const char* line;
    bool taken;
  } cases[] = {
      // race (and play, whose race options are the same)
      {"race --racers 1", true},
      {"race --racers 30", true},
      {"race --racers 0", false},
      {"race --racers 31", false},
      {"race --map 1", true},
      {"race --map 3", true},
      {"race --map 0", false},
      {"race --map 4", false},
      {"race --world-record 1", true},
      {"race --world-record 3", true},
      {"race --world-record 0", false},
      {"race --world-record 4", false},
      {"race --max-seconds 86400", true},
      {"race --max-seconds 86400.01", false},
      {"race --max-seconds 0", false},      // excluded
      {"race --max-seconds 1e-45", true},   // the least float above it
      {"race --max-seconds 1e-50", false},  // above 0 only as a double: the float is 0
      {"race --max-seconds -0.01", false},
      {"race --seed 0", true},
      {"race --seed 4294967295", true},
      {"race --seed 4294967296", false},
      {"race --seed -1", false},
      {"race --taps 0", true},
      {"race --taps -0.01", false},
      {"race --screenshot a.png --frames 1", true},
      {"race --screenshot a.png --frames 2147483647", true},
      {"race --screenshot a.png --frames 0", false},
      {"race --screenshot a.png --frames 2147483648", false},
      {"play --racers 30", true},
      {"play --racers 31", false},
      {"play --max-seconds 0", false},
      {"play --screenshot a.png --frames 1", true},
      {"play --screenshot a.png --frames 0", false},
      {"play --size 1x1", true},
      {"play --size 16384x16384", true},
      {"play --size 16385x720", false},
      {"play --size 1280x0", false},
      // menu
      {"menu --seed 4294967295", true},
      {"menu --seed 4294967296", false},
      // kit
      {"kit capsule-drop --seconds 0", true},
      {"kit capsule-drop --seconds 86400", true},
      {"kit capsule-drop --seconds -0.01", false},
      {"kit capsule-drop --seconds 86400.01", false},
      {"kit capsule-drop --steps-per-frame 1", true},
      {"kit capsule-drop --steps-per-frame 2", true},
      {"kit capsule-drop --steps-per-frame 0", false},
      {"kit capsule-drop --steps-per-frame 3", false},
      {"kit capsule-drop --input 0:Jump,86400:Jump", true},
      {"kit capsule-drop --input 86400.01:Jump", false},
      {"kit capsule-drop --input 1:Vertical=-1,2:Vertical=1", true},
      {"kit capsule-drop --input 1:Vertical=-1.01", false},
      {"kit capsule-drop --input 1:Vertical=1.01", false},
      // jump-paths
      {"jump-paths --map 1", true},
      {"jump-paths --map 3", true},
      {"jump-paths --map 0", false},
      {"jump-paths --map 4", false},
      {"jump-paths --map 1 --double-jump-range 0", true},
      {"jump-paths --map 1 --double-jump-range 1", true},
      {"jump-paths --map 1 --double-jump-range -0.01", false},
      {"jump-paths --map 1 --double-jump-range 1.01", false},
      {"jump-paths --map 1 --from 3.4028235e38,-3.4028235e38", true},
      {"jump-paths --map 1 --from 3.5e38,0", false},
      {"jump-paths --map 1 --from 0,-3.5e38", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Taken(c.line), c.taken) << c.line;
}

}  // namespace
