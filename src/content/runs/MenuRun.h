// The whole game scene walked through its menus, as the `menu` command and the window `play`
// run it: the scene loads, the loading screen plays, the main menu comes up, and from there a
// script (or a person at the window) presses, types, toggles and slides what a player could
// reach, while simulated time runs the opponent search, the races (the autopilot drives the
// player's runner headless) and the finish panel.
//
//   MenuRun run(options, print);       // built, loaded, on the main menu
//   run.PrintScreen();                 // "[MainMenu]", its shown texts, its numbered controls
//   run.Execute("press Canvas/MainMenu/Play");
//   run.Execute("until Finish");
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "race/GameMode.h"

namespace engine {
class Component;
class GameObject;
class Scene;
}  // namespace engine

namespace content {

struct RaceScene;
class MenuRun;

using MenuLog = std::function<void(const std::string& line)>;

struct MenuOptions {
  uint32_t seed = 1;     // of every random draw
  std::string language;  // the device language's name ("Turkish"); empty: the platform's own
  // The player's runner: an autopilot taps where the AI brain would, or these taps in seconds
  // after each countdown, or (empty list) nobody but a person at a window.
  std::optional<std::vector<float>> taps;
  // The next races' settings; 0 or none: the game's own choice.
  std::optional<GameMode> mode;
  int racers = 0;
  int mapId = 0;  // a demo map number
  // Builds the debug settings panel behind the main menu's "Debug" button.
  bool debug = false;
  // Turns the tunable RecordOn on once the scene has started, so that the main menu offers the
  // world-record screens.
  bool recordButton = false;
  bool recordAnimatorCalls = false;  // tests read the racers' animator calls
  // Runs after each frame of the loading screen, its fade-out included (a window draws them).
  std::function<void(MenuRun& run)> afterLoadingFrame;
};

// How one script line went.
struct MenuStep {
  enum class Kind {
    Done,      // carried out; the screen was printed
    Quit,      // `quit`
    Bad,       // a line that cannot be carried out: unknown command, path or number
    NotShown,  // `until` ran out of time before the panel came
  };
  Kind kind = Kind::Done;
  std::string reason;  // for Bad and NotShown
};

// A control a tap could reach on the screen now, in drawing order.
struct MenuControl {
  std::string path;   // "Canvas/MainMenu/Play"
  std::string kind;   // "button", "text field", "toggle", "slider"; empty: a tappable picture
  std::string state;  // a field's text, "on"/"off", a slider's value
  engine::GameObject* object = nullptr;
  engine::Component* element = nullptr;
};

class MenuRun {
 public:
  // Builds the scene, plays the loading screen (options.afterLoadingFrame after each of its
  // frames) and shows the main menu. Tunable values, the
  // device language and the input are put back when the run is destroyed.
  MenuRun(const MenuOptions& options, MenuLog log);
  ~MenuRun();
  MenuRun(const MenuRun&) = delete;
  MenuRun& operator=(const MenuRun&) = delete;

  // False when the loading screen never ended (nothing else works then).
  bool Loaded() const;

  // One script line (blank lines and "#" comments do nothing and print nothing).
  MenuStep Execute(const std::string& line);
  // "[<PanelType>]", the shown texts ("  path: text") and the numbered controls.
  void PrintScreen();
  // The controls PrintScreen numbers, as they are now.
  std::vector<MenuControl> Controls() const;

  // One frame of game time (the window steps the run with it). A component may load the game
  // scene again (the debug reloader): it is rebuilt at the end of the frame, loads and plays
  // its loading screen like the first.
  void Step();
  std::string ShownPanelName() const;
  // The scene running now and its parts; both change when the scene is loaded again.
  engine::Scene& GetScene();
  const RaceScene& Race() const;
  // The saved values: "saved: gold 350, season 1, ..."
  std::string SavedLine() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// Runs the lines of `in` one by one until a bad line, a `quit` or the end. `bad` receives
// "line 3: unknown command "jump"" for the line that stopped it.
MenuStep RunMenuScript(MenuRun& run, std::istream& in, std::string& stopped);

}  // namespace content
