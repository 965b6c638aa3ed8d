// One headless race of the race scene, as the `race` command runs it: a start request, the
// opponent search, the countdown and the race until every racer's race is over, reported line by
// line as it happens.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "race/GameMode.h"

namespace engine {
class Scene;
}

namespace content {

struct RaceScene;

// Watches a race frame by frame: a window, or a picture taken at one frame. The race never
// waits for it: frames stay fixed steps of game time whatever the view does.
class RaceView {
 public:
  virtual ~RaceView() = default;
  // Once the race scene is built, before it loads.
  virtual void Attach(engine::Scene& /*scene*/, const RaceScene& /*race*/) {}
  // After each frame, counted from the start request (1, 2, ...). False ends the run: before
  // the race's end that leaves it unfinished. After the end, frames go on for as long as this
  // returns true (a picture after the finish, a window left open); the result stays as it was
  // at the end.
  virtual bool AfterFrame(int frame, bool raceOver) = 0;
};

struct RaceOptions {
  std::optional<GameMode> mode;  // none: the mode the tunable values choose
  int racers = 0;                // 0: the mode's own count
  int mapId = 0;                 // 0: the director's map order; else a demo map number
  uint32_t seed = 1;             // of every random draw
  // Scripted taps of the player's runner (s after the countdown); none: the autopilot drives.
  std::optional<std::vector<float>> taps;
  float maxSeconds = 1800;  // simulated seconds from the start request
  // Called before the first frame of the race (with 0) and after every frame (with the frames
  // done so far); the benches time frames with it.
  std::function<void(int frames)> onFrame;
  // Also tell each panel switch ("panel Search") and each change of a shown interface text
  // ("ui Canvas/GamePlay/Lap/LapText: 2/3").
  bool ui = false;
  // A world-record run on this demo map number (0: a normal race): the world-record screens
  // open, the map's card is pressed, and the player races it alone.
  int worldRecordMap = 0;
  RaceView* view = nullptr;  // not owned; none: nobody watches
};

struct Standing {
  int place = 0;
  std::string name;
  bool player = false;
  bool eliminated = false;  // out of a battleRoyale race; else finished
  float time = 0;           // s of race time when its race ended
};

struct RaceResult {
  bool finished = false;  // every racer's race ended within maxSeconds
  std::string failure;    // why not, when not
  bool bonus = false;     // the start request turned into a bonus level
  GameMode mode = GameMode::battleRoyale;
  int mapId = 0;
  std::string mapName;
  int racers = 0;
  int laps = 0;         // fixedLap's laps
  int playerPlace = 0;  // the place GameFinishedEvent gave the player; 0 when it never came
  std::vector<Standing> leaderboard;  // first place first
  float simulatedSeconds = 0;         // from the start request
  int frames = 0;
  // Saved values after the race.
  int gold = 0, season = 0, stage = 0, aiLevel = 0, gamesPlayed = 0;
  std::string completedMaps;
  // The panel shown when the run ended and its shown texts ("path: text"); filled with the
  // interface followed or on a world-record run.
  std::string shownPanel;
  std::vector<std::string> shownTexts;
};

using RaceLog = std::function<void(const std::string& line)>;

// Runs one race in a scene of its own on the preferences store as it is (the caller opens it).
// Tunable values changed for the options are put back afterwards.
RaceResult RunRace(const RaceOptions& options, const RaceLog& log = {});

// The closing lines: the result and the leaderboard.
std::vector<std::string> SummaryLines(const RaceResult& result);
// The values the race left saved; printed once they are written.
std::string SavedLine(const RaceResult& result);
// The same values as the saved data holds them now: after a save that took in what another run
// saved, the file as written.
std::string StoredSavedLine();
// The shown panel and its texts, as the run ended.
std::vector<std::string> ShownPanelLines(const RaceResult& result);

std::string Ordinal(int place);  // 1st, 2nd, 3rd, 4th ... 11th, 12th, 13th, 21st

}  // namespace content
